// The standard label's fonts, colours, emboss and ellipsis, and the bevel's colours and shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "skin/controls/Bevel.h"
#include "skin/controls/StdLabel.h"
#include "skin/controls/TextLabel.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/WindowRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"

namespace {

using skintest::PixelAt;
using skintest::Rgb;

// Records the font of every text draw.
class LabelProbe : public TspSkinStdLabel {
 public:
  using TspSkinStdLabel::TspSkinStdLabel;
  std::string lastFont;
  TColor lastColor = clNone;

 protected:
  void DoDrawText(TRect& rect, UINT flags) override {
    TspSkinStdLabel::DoDrawText(rect, flags);
    lastFont = Canvas()->Font()->Name();
    lastColor = Canvas()->Font()->Color();
  }
};

class StdLabelAndBevel : public skintest::ControlTest {
 protected:
  TspDataSkinStdLabelControl* LabelRecord() {
    auto* r = skin.AddControl<TspDataSkinStdLabelControl>("stdlabel");
    r->fontname = "Skin Sans";
    r->fontheight = 13;
    r->fontcolor = TColor(0x0000C0);
    return r;
  }
  // A disabled skinned label of fixed size at (10, 10), in the skin's colours.
  void AddDisabledLabel() {
    auto* label = Add<TspSkinStdLabel>(Bounds(10, 10, 120, 30));
    label->SetAutoSize(false);
    label->SetCaption("WWWW");
    label->SetSkinData(&skin.Skin());
    label->SetEnabled(false);
  }
  skintest::MemorySkin skin;
};

TEST_F(StdLabelAndBevel, TheLabelsFontComesFromTheRecordOrTheDefaultFont) {
  auto* label = Add<LabelProbe>(Bounds(10, 10, 120, 20));
  label->SetCaption("Source");
  label->DefaultFont()->SetName("Default Serif");
  label->Font()->SetName("Own Mono");
  label->Font()->SetColor(TColor(0x00A000));
  Capture();
  EXPECT_EQ(label->lastFont, "Default Serif") << "UseSkinFont without a skin draws in DefaultFont";
  LabelRecord();
  label->SetSkinData(&skin.Skin());
  Capture();
  EXPECT_EQ(label->lastFont, "Skin Sans");
  EXPECT_EQ(label->lastColor, TColor(0x0000C0));
  label->UseSkinColor = false;
  label->Repaint();
  Capture();
  EXPECT_EQ(label->lastFont, "Skin Sans");
  EXPECT_EQ(label->lastColor, TColor(0x00A000)) << "the record's font with Font.Color";
}

// A skin of another owner tells the labels when it goes, so that none paints from a freed skin.
TEST_F(StdLabelAndBevel, ASkinFreedByAnotherOwnerIsForgotten) {
  auto owned = std::make_unique<TspSkinData>(nullptr);
  owned->Empty = false;
  owned->ControlRecords.push_back(std::make_unique<TspDataSkinStdLabelControl>("stdlabel"));
  auto* label = Add<TspSkinStdLabel>(Bounds(10, 10, 120, 20));
  label->SetCaption("Std");
  auto* text = Add<TspSkinTextLabel>(Bounds(10, 40, 120, 20));
  text->Lines()->Add("Text");
  label->SetSkinData(owned.get());
  text->SetSkinData(owned.get());
  EXPECT_NE(label->SkinRecordIndex(), -1);
  EXPECT_NE(text->SkinRecordIndex(), -1);
  Capture();
  owned.reset();
  EXPECT_EQ(label->SkinData(), nullptr);
  EXPECT_EQ(text->SkinData(), nullptr);
  EXPECT_EQ(label->SkinRecordIndex(), -1);
  EXPECT_EQ(text->SkinRecordIndex(), -1);
  // Both paint again without the skin.
  label->Invalidate();
  text->Invalidate();
  Capture();
}

TEST_F(StdLabelAndBevel, AnAutoSizedEmptyLabelKeepsOneLinesHeight) {
  auto* label = Add<TspSkinStdLabel>(Bounds(10, 10, 50, 50));
  label->SetCaption("Line");
  label->AdjustBounds();
  const int lineHeight = label->Height();
  ASSERT_GT(lineHeight, 0);
  label->SetCaption("");
  label->AdjustBounds();
  EXPECT_EQ(label->Height(), lineHeight);
}

TEST_F(StdLabelAndBevel, ADisabledSkinnedLabelIsEmbossedInTheSkinsColours) {
  LabelRecord();
  skin.Skin().SkinColors->cbtnface = clSilver;
  skin.Skin().SkinColors->cbtnhighlight = TColor(0x00FF00);
  skin.Skin().SkinColors->cbtnshadow = TColor(0xFF0000);
  AddDisabledLabel();
  auto pixels = Capture();
  SaveShot(pixels, "disabled-label");
  // Text edges are smoothed: count pixels by their dominant channel.
  int highlight = 0, shadow = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 130; ++x) {
      const TColor c = PixelAt(pixels, x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      highlight += g > r + 64 && g > b + 64;
      shadow += b > r + 64 && b > g + 64;
    }
  EXPECT_GT(highlight, 0);
  EXPECT_GT(shadow, 0);
}

// On a dark face the shadow colour would vanish: the text is drawn once, between its colour and
// the face's, and still reads at 3:1 against the face.
TEST_F(StdLabelAndBevel, ADisabledLabelOnADarkFaceIsItsTextDimmedTowardTheFace) {
  LabelRecord()->fontcolor = TColor(0xF1EBE8);
  const TColor face = TColor(0x332924);
  skin.Skin().SkinColors->cbtnface = face;
  skin.Skin().SkinColors->cbtnhighlight = TColor(0x00FF00);
  skin.Skin().SkinColors->cbtnshadow = TColor(0x1A1512);
  Form()->SetColor(face);
  AddDisabledLabel();
  auto pixels = Capture();
  int brightest = 0, green = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 130; ++x) {
      const TColor c = PixelAt(pixels, x, y);
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      brightest = std::max(brightest, r);
      green += g > r + 64 && g > b + 64;
    }
  EXPECT_EQ(green, 0) << "no highlight pass";
  // Halfway (11 to 9) between 0xE8 and the face's 0x24: bright enough for 3:1, dimmer than the text.
  EXPECT_GE(brightest, 0x80);
  EXPECT_LE(brightest, 0x90);
}

TEST_F(StdLabelAndBevel, AnEndEllipsisCutsANarrowLabelsCaption) {
  auto* label = Add<TspSkinStdLabel>(Bounds(10, 10, 40, 20));
  label->SetAutoSize(false);
  label->SetCaption("A caption far wider than forty pixels");
  label->Font()->SetColor(clBlack);
  label->SetEllipsType(spetEndEllips);
  auto pixels = Capture();
  int inkPastEdge = 0, ink = 0;
  for (int y = 10; y < 30; ++y) {
    for (int x = 10; x < 50; ++x) ink += PixelAt(pixels, x, y) != Rgb(clWhite);
    for (int x = 50; x < 200; ++x) inkPastEdge += PixelAt(pixels, x, y) != Rgb(clWhite);
  }
  EXPECT_GT(ink, 0);
  EXPECT_EQ(inkPastEdge, 0);
}

TEST_F(StdLabelAndBevel, TheRelayReskinsLabelsAndBevelsThroughTheirPlainOperations) {
  LabelRecord();
  auto* bevelRecord = skin.AddControl<TspDataSkinBevel>("bevel");
  bevelRecord->lightcolor = TColor(0x00FFFF);
  bevelRecord->darkcolor = TColor(0x800000);
  auto* label = Add<TspSkinStdLabel>(Bounds(10, 10, 60, 20));
  auto* bevel = Add<TspSkinBevel>(Bounds(10, 40, 100, 50));
  label->SetSkinData(&skin.Skin());
  bevel->SetSkinData(&skin.Skin());
  EXPECT_EQ(bevel->DarkColor(), TColor(0x800000));
  // The skin loses its bevel record: the next change brings the system colours back.
  skin.Skin().ControlRecords.pop_back();
  Form()->RelaySkinChange(&skin.Skin());
  EXPECT_EQ(label->SkinRecordIndex(), 0);
  EXPECT_EQ(bevel->SkinRecordIndex(), -1);
  EXPECT_EQ(bevel->LightColor(), clBtnHighlight);
  EXPECT_EQ(bevel->DarkColor(), clBtnShadow);
}

TEST_F(StdLabelAndBevel, BevelShapesAndTheDivider) {
  auto* box = Add<TspSkinBevel>(Bounds(10, 10, 50, 30));
  auto* divider = Add<TspSkinBevel>(Bounds(10, 60, 100, 10));
  divider->SetShape(bsTopLine);
  divider->SetDividerMode(true);
  auto pixels = Capture();
  SaveShot(pixels, "bevels");
  // A lowered box: shadow top and left, highlight bottom and right.
  EXPECT_EQ(PixelAt(pixels, 30, 10), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(pixels, 10, 20), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(pixels, 30, 10 + 29), Rgb(clBtnHighlight));
  EXPECT_EQ(PixelAt(pixels, 10 + 49, 20), Rgb(clBtnHighlight));
  EXPECT_EQ(PixelAt(pixels, 30, 20), Rgb(clWhite));
  // The divider of a 100 x 10 top line: colour 1 at y 4, colour 2 at y 5, from x 2 on.
  for (int x : {3, 50, 97}) {
    EXPECT_EQ(PixelAt(pixels, 10 + x, 60 + 4), Rgb(clBtnShadow)) << x;
    EXPECT_EQ(PixelAt(pixels, 10 + x, 60 + 5), Rgb(clBtnHighlight)) << x;
  }
  EXPECT_EQ(PixelAt(pixels, 10 + 1, 60 + 4), Rgb(clWhite));
  EXPECT_EQ(PixelAt(pixels, 10 + 50, 60 + 3), Rgb(clWhite));
  (void)box;
  // A raised box in skin colours: the light colour top and left, the dark one bottom and right.
  auto* record = skin.AddControl<TspDataSkinBevel>("bevel");
  record->lightcolor = TColor(0x00FFFF);
  record->darkcolor = TColor(0x800000);
  auto* skinned = Add<TspSkinBevel>(Bounds(150, 10, 40, 30));
  skinned->SetStyle(bsRaised);
  skinned->SetSkinData(&skin.Skin());
  pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 160, 10), TColor(0x00FFFF));
  EXPECT_EQ(PixelAt(pixels, 150, 20), TColor(0x00FFFF));
  EXPECT_EQ(PixelAt(pixels, 160, 39), TColor(0x800000));
  EXPECT_EQ(PixelAt(pixels, 189, 20), TColor(0x800000));
}

}  // namespace
