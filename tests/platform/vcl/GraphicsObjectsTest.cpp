// TFont, TPen and TBrush: defaults, conversions, change events and assignment.
#include <gtest/gtest.h>

#include "vcl/Graphics.h"
#include "win32/Gdi.h"

namespace {

// Size is in points and height in pixels, so height = -size * 96 / 72, rounded: 12 points give
// -16, and -13 gives 9.75, read as 10. The default -11 is 8.25 points and reads as 8.
TEST(TFont, SizeAndHeightConvertAtNinetySixDotsPerInch) {
  TFont f;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -16);
  f.SetHeight(-13);
  EXPECT_EQ(f.Size(), 10);
  f.SetHeight(20);  // a cell height gives a negative size
  EXPECT_EQ(f.Size(), -15);
}

// The six events come from name, style, colour, charset, pitch and orientation, one each. The
// repeated name, the empty name and the unchanged size add none.
TEST(TFont, EveryChangeFiresOnceAndSameValuesDoNot) {
  TFont f;
  int changes = 0;
  f.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &f);
    ++changes;
  };
  f.SetName("Tahoma");
  f.SetName("Tahoma");
  f.SetName("");  // ignored
  f.SetStyle({fsBold, fsUnderline});
  f.SetColor(clRed);
  f.SetCharset(RUSSIAN_CHARSET);
  f.SetPitch(fpFixed);
  f.SetOrientation(450);
  // Size 8 converts back to the current height of -11, so nothing changes and no event fires.
  f.SetSize(f.Size());
  EXPECT_EQ(changes, 6);
}

// Follows the properties into a LOGFONT, then through a real handle into a second font.
// Orientation is in tenths of a degree, so 900 is a quarter turn.
TEST(TFont, LogicalFontCarriesEveryProperty) {
  TFont f;
  f.SetName("Verdana");
  f.SetHeight(-14);
  f.SetStyle({fsBold, fsItalic, fsStrikeOut});
  f.SetCharset(GREEK_CHARSET);
  f.SetPitch(fpVariable);
  f.SetOrientation(900);
  const LOGFONT lf = f.LogFont();
  EXPECT_STREQ(lf.lfFaceName, "Verdana");
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_FALSE(lf.lfUnderline);
  EXPECT_TRUE(lf.lfStrikeOut);
  EXPECT_EQ(lf.lfCharSet, GREEK_CHARSET);
  // The low two bits hold the pitch; the mask drops the font family stored above them.
  EXPECT_EQ(lf.lfPitchAndFamily & 3, VARIABLE_PITCH);
  EXPECT_EQ(lf.lfEscapement, 900);

  // The handle describes the same font, and a font made from it reads it back.
  LOGFONT described;
  // GetObject returns the number of bytes it wrote, so a full-size result shows that `described`
  // is filled before it is read.
  ASSERT_EQ(GetObject(f.Handle(), sizeof described, &described), int(sizeof described));
  EXPECT_EQ(described.lfHeight, -14);
  TFont copy;
  copy.SetHandle(f.Handle());
  EXPECT_EQ(copy.Name(), "Verdana");
  EXPECT_EQ(copy.Style(), (TFontStyles{fsBold, fsItalic, fsStrikeOut}));
  EXPECT_EQ(copy.Orientation(), 900);
}

// A handle describes the font as it was when Handle() was called, so callers ask again after a
// change and do not keep the old value.
TEST(TFont, HandleIsRemadeAfterAChange) {
  TFont f;
  LOGFONT lf;
  GetObject(f.Handle(), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -11);
  f.SetHeight(-20);
  GetObject(f.Handle(), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -20);
}

// A GDI object must not be deleted while a device context has it selected. Changing the font
// therefore leaves the old handle alive until the canvas selects its replacement, which happens at
// the next text call and not in SetHeight.
TEST(TGraphicsObjects, AReplacedHandleLivesWhileACanvasHoldsItSelected) {
  TBitmap b(2, 2);
  TCanvas* canvas = b.Canvas();
  canvas->Font()->SetHeight(-12);
  canvas->TextExtent("x");  // selects the font
  HFONT first = canvas->Font()->Handle();
  canvas->Font()->SetHeight(-14);
  EXPECT_EQ(GetObjectType(first), UINT(OBJ_FONT));  // still selected
  canvas->TextExtent("x");  // selects the new one: the first goes
  // GetObjectType returns 0 for a handle that no longer names an object.
  EXPECT_EQ(GetObjectType(first), 0u);

  TPen pen;
  HPEN loose = pen.Handle();
  pen.SetColor(clRed);  // not selected anywhere: deleted at once
  EXPECT_EQ(GetObjectType(loose), 0u);
}

TEST(TGraphicsObjects, AssignCopiesAndFiresOnce) {
  TFont a, b;
  a.SetName("Courier New");
  a.SetStyle({fsItalic});
  a.SetColor(clNavy);
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  // Name, style and colour all differ between the two fonts, yet the listener hears a single
  // change for the whole copy.
  b.Assign(&a);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(b.Name(), "Courier New");
  EXPECT_EQ(b.Color(), clNavy);
  EXPECT_EQ(b.Style(), TFontStyles{fsItalic});

  TPen p, q;
  p.SetColor(clRed);
  p.SetWidth(3);
  p.SetStyle(psDot);
  p.SetMode(pmXor);
  q.Assign(&p);
  EXPECT_EQ(q.Color(), clRed);
  EXPECT_EQ(q.Width(), 3);
  EXPECT_EQ(q.Style(), psDot);
  EXPECT_EQ(q.Mode(), pmXor);
  LOGPEN lp;
  // The property still reads psDot at width 3, so the requested style survives even while the pen
  // is too wide to show it.
  ASSERT_EQ(GetObject(q.Handle(), sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  q.SetWidth(1);  // wide pens are drawn solid; thin ones keep their style
  GetObject(q.Handle(), sizeof lp, &lp);
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));

  TBrush r, s;
  r.SetColor(clGreen);
  r.SetStyle(bsDiagCross);
  s.Assign(&r);
  EXPECT_EQ(s.Color(), clGreen);
  EXPECT_EQ(s.Style(), bsDiagCross);
  LOGBRUSH lb;
  ASSERT_EQ(GetObject(s.Handle(), sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  // A diagonal cross is a hatch pattern in GDI: lbStyle only says hatched, and lbHatch names the
  // pattern.
  EXPECT_EQ(lb.lbHatch, UINT_PTR(HS_DIAGCROSS));

  // A pen is no valid source for a brush, so Assign raises an exception.
  EXPECT_THROW(s.Assign(&p), EConvertError);
}

// clBtnShadow is a symbolic value that GDI cannot draw with. The property keeps it, and the handle
// carries the RGB value that GetSysColor reports.
TEST(TPen, SystemColoursResolveInTheHandle) {
  TPen p;
  p.SetColor(clBtnShadow);
  LOGPEN lp;
  GetObject(p.Handle(), sizeof lp, &lp);
  EXPECT_EQ(lp.lopnColor, GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(PenModeToRop2(pmNotXor), R2_NOTXORPEN);
  p.SetWidth(-1);  // ignored
  EXPECT_EQ(p.Width(), 1);
}

}  // namespace
