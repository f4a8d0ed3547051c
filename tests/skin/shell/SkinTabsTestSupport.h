// What the page and tab control tests share: a small tab skin built in memory whose pieces have
// colours of their own and an orientation mark, pages added in code, and ink readers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessInput.h"
#include "skin/data/ControlRecords.h"
#include "skin/shell/SkinTabs.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"

namespace skintabstest {

// Pieces of the picture (colours as TColor, 0x00BBGGRR).
inline constexpr TColor kFrame = TColor(0x0000C0);      // "skinrect" (0,0)-(40,40) outside the client
inline constexpr TColor kClient = TColor(0xC00000);     // "clientrect" (4,4)-(36,36)
inline constexpr TColor kTab = TColor(0x00A000);        // "tabrect" (40,0)-(80,16)
inline constexpr TColor kActive = TColor(0xA0A000);     // "activetabrect" (80,0)-(120,16)
inline constexpr TColor kMouseIn = TColor(0xA000A0);    // "mouseintabrect" (120,0)-(160,16)
inline constexpr TColor kStrip = TColor(0x00C0C0);      // "tabsbgrect" (160,0)-(176,16)
inline constexpr TColor kMark = TColor(0xFFFFFF);       // the top 3 rows of each tab image
inline constexpr TColor kBG = TColor(0x408040);         // background picture, 16 x 16
inline constexpr TColor kText = TColor(0x000000), kActiveText = TColor(0x0000FF);
inline constexpr TColor kFocusText = TColor(0x00FFFF), kMouseInText = TColor(0xFF00FF);

class TabsTest : public skintest::ControlTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The "tab" record over the picture above; its keys can be changed before use.
  TspDataSkinTabControl* Record(const std::string& name = "tab");
  // A page control on the form with one sheet per caption, the first one active.
  TspSkinPageControl* PageControl(TRect bounds, const std::vector<std::string>& captions, TspSkinData* skin);
  TspSkinTabSheet* Sheet(TspSkinPageControl* pages, int index) const {
    return static_cast<TspSkinTabSheet*>(pages->Pages(index));
  }
  TspSkinTabControl* TabControl(TRect bounds, const std::vector<std::string>& tabs, TspSkinData* skin);
  // The middle of a shown tab in screen coordinates.
  TPoint TabCentre(TCustomTabControl* control, int tab);
  platform::host::HeadlessInput& input() { return *input_; }

  skintest::MemorySkin skin;
  int bgPicture = -1;

 private:
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

// The pixels of `r` in a capture, '#' where the colour is `ink`.
std::string InkMap(const std::shared_ptr<platform::gdi::Surface>& shot, const TRect& r, TColor ink);
// How many pixels of `r` in a capture have the colour `ink`.
int CountInk(const std::shared_ptr<platform::gdi::Surface>& shot, const TRect& r, TColor ink);
// The colour covering most of `r`.
TColor Dominant(const std::shared_ptr<platform::gdi::Surface>& shot, const TRect& r);

}  // namespace skintabstest
