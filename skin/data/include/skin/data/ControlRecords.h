// Control records of a skin: one class per [SKINCONTROLS] type word, each reading and writing its
// own section through one field table. Fields bear the names of their INI keys.
#pragma once

#include <string>

#include "skin/data/NamedRecord.h"

// Base of every control record: its picture, mask, cursor and image rectangle.
class TspDataSkinControl : public TspSkinNamedRecord {
 public:
  // Explicit, as in the derived records, so a plain string never turns into a record by accident.
  explicit TspDataSkinControl(const std::string& name);
  // Static, not virtual: a class that adds fields declares its own Fields, which hides this one.
  // Called through a TspDataSkinControl pointer it gives the base table, even when the record is a
  // button, so generic code cannot reach the derived table this way.
  static const SkinData::RecordTable& Fields();

  // The initialiser gives 0, not -1, so a constructor that leaves the field alone does not produce
  // a "no picture" marker that a test against -1 would find.
  int pictureindex{};
  int maskpictureindex{};
  // Right and bottom are exclusive in SPUtils::RectWidth and RectHeight: 10,20,110,45 is 100 wide
  // and 25 high. The zero start value counts as null in SPUtils::IsNullRect, and so does an
  // inverted rectangle.
  TRect skinrect{};
  int cursorindex{};
};

// Base of the control records with a nine-part frame cut from `skinrect`.
class TspDataSkinCustomControl : public TspDataSkinControl {
 public:
  explicit TspDataSkinCustomControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  // SPUtils::IsNullPoint calls a point null when either coordinate is zero, so a corner at 0,12
  // passes for unset although its y is 12. Keep that in mind before using it on the four corner
  // points.
  TPoint lefttoppoint{};
  TPoint righttoppoint{};
  TPoint leftbottompoint{};
  TPoint rightbottompoint{};
  // Independent of skinrect as far as this type goes: no member here clips it or checks that it
  // lies inside.
  TRect clientrect{};
  bool stretcheffect{};
  // The four side flags, stretcheffect and stretchtype are separate values, and the type does
  // nothing to keep them consistent. Code that sets one has to consider the others itself.
  bool leftstretch{};
  bool topstretch{};
  bool rightstretch{};
  bool bottomstretch{};
  TspStretchType stretchtype{};
};

// [SKINCONTROLS] type word "button".
class TspDataSkinButtonControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinButtonControl(const std::string& name);
  // Hides the table of the frame base. A field added to this class needs an entry in this table to
  // be read and written with the section.
  static const SkinData::RecordTable& Fields();

  std::string fontname{};
  TFontStyles fontstyle{};
  // The sign matters once this reaches a VCL font: a negative height measures the characters, a
  // positive one the whole cell with its internal leading, so -11 and 11 give different sizes.
  int fontheight{};
  // Zero is black in a TColor, not clNone, so a colour that was never set cannot be told from a
  // black one chosen by the skin.
  TColor fontcolor{};
  TColor activefontcolor{};
  TColor downfontcolor{};
  TColor disabledfontcolor{};
  bool morphing{};
  // Holds a valid-looking kind even when morphing is false, because the enumeration starts at its
  // zero value. Test morphing, not this field, to learn whether the effect is on.
  TMorphKind morphkind{};
  TRect activeskinrect{};
  TRect downskinrect{};
  TRect disabledskinrect{};
  TRect animateskinrect{};
  // Starts at zero, so a calculation that divides by the number of frames has to rule that value
  // out first.
  int framecount{};
  int animateinterval{};
  bool showfocus{};
  TRect menumarkerflatrect{};
  TRect menumarkerrect{};
  TRect menumarkeractiverect{};
  TRect menumarkerdownrect{};
  // No flag goes with this colour, unlike the gripper and thumb colours of other records, so the
  // record has no separate switch that says whether it applies.
  TColor menumarkertransparentcolor{};
};

// [SKINCONTROLS] type word "menubutton".
class TspDataSkinMenuButtonControl
    : public TspDataSkinButtonControl {
 public:
  // A menubutton record is also a button record, so a dynamic_cast to TspDataSkinButtonControl
  // succeeds for it. Code that tells the two apart has to test for this class first.
  explicit TspDataSkinMenuButtonControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect trackbuttonrect{};
};

// [SKINCONTROLS] type word "checkradio".
class TspDataSkinCheckRadioControl
    : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinCheckRadioControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  TColor activefontcolor{};
  // Spelled differently from the button record's disabledfontcolor. Since fields bear their key
  // names, making the two alike would part this field from the key in existing skins.
  TColor unenabledfontcolor{};
  bool morphing{};
  TMorphKind morphkind{};
  TRect activeskinrect{};
  TRect checkimagearea{};
  TRect textarea{};
  // Six rectangles of one type follow each other here, so a swapped pair still compiles. Check
  // each name against its table entry after an edit.
  TRect checkimagerect{};
  TRect uncheckimagerect{};
  TRect activecheckimagerect{};
  TRect activeuncheckimagerect{};
  TRect unenabledcheckimagerect{};
  TRect unenableduncheckimagerect{};
  TColor framefontcolor{};
};

// [SKINCONTROLS] type word "panel".
class TspDataSkinPanelControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinPanelControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect captionrect{};
  // The zero value is taLeftJustify, so a record that was never loaded reads as left-aligned.
  TAlignment alignment{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  // Separate from the inherited pictureindex: one panel record can refer to two pictures, and
  // changing either index leaves the other as it was.
  int bgpictureindex{};
  TRect checkimagerect{};
  TRect uncheckimagerect{};
  TRect markframerect{};
  TRect framerect{};
  int frameleftoffset{};
  int framerightoffset{};
  TRect frametextrect{};
  TRect gripperrect{};
  // The flag is needed beside the colour, because the colour's zero value is black and so cannot
  // mean "none".
  bool grippertransparent{};
  TColor grippertransparentcolor{};
};

// [SKINCONTROLS] type word "expanel".
class TspDataSkinExPanelControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinExPanelControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  // The h and v rectangles are stored side by side and neither is derived from the other, so a
  // change to one set does not carry over to the second.
  TRect rollhskinrect{};
  TRect rollvskinrect{};
  int rollleftoffset{};
  int rollrightoffset{};
  int rolltopoffset{};
  int rollbottomoffset{};
  TRect rollvcaptionrect{};
  TRect rollhcaptionrect{};
  TRect closebuttonrect{};
  TRect closebuttonactiverect{};
  TRect closebuttondownrect{};
  TRect hrollbuttonrect{};
  TRect hrollbuttonactiverect{};
  TRect hrollbuttondownrect{};
  TRect hrestorebuttonrect{};
  TRect hrestorebuttonactiverect{};
  TRect hrestorebuttondownrect{};
  TRect vrollbuttonrect{};
  TRect vrollbuttonactiverect{};
  TRect vrollbuttondownrect{};
  TRect vrestorebuttonrect{};
  TRect vrestorebuttonactiverect{};
  TRect vrestorebuttondownrect{};
  TRect captionrect{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  // One flag and one colour stand for all the button rectangles above; a single button cannot
  // differ from the rest.
  bool buttonstransparent{};
  TColor buttonstransparentcolor{};
};

// [SKINCONTROLS] type word "label".
class TspDataSkinLabelControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinLabelControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
};

// [SKINCONTROLS] type word "stdlabel".
class TspDataSkinStdLabelControl : public TspDataSkinControl {
 public:
  // Built on TspDataSkinControl, not on the framed base, so this record has no corner points or
  // client rectangle and cannot be passed where TspDataSkinCustomControl is expected, unlike the
  // label record.
  explicit TspDataSkinStdLabelControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  TColor activefontcolor{};
};

// [SKINCONTROLS] type word "bitlabel".
class TspDataSkinBitLabelControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinBitLabelControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect skintextrect{};
  // Zero until set, as is symbolheight, so code that divides by either one to find a row or column
  // has to check it beforehand.
  int symbolwidth{};
  int symbolheight{};
  SkinData::LineList symbols{};
};

// [SKINCONTROLS] type word "gauge".
class TspDataSkinGaugeControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinGaugeControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect progressarea{};
  TRect progressrect{};
  bool progresstransparent{};
  // Has a value even when progresstransparent is false, so read the flag before the colour.
  TColor progresstransparentcolor{};
  bool progressstretch{};
  // False by default, so a record without a loaded value counts as horizontal.
  bool vertical{};
  int beginoffset{};
  int endoffset{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
};

// [SKINCONTROLS] type word "trackbar".
class TspDataSkinTrackBarControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinTrackBarControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect activeskinrect{};
  TRect trackarea{};
  TRect buttonrect{};
  // This record has a plain and an active button rectangle but none for a pressed or disabled
  // button, so code shared with the edit record cannot rely on those.
  TRect activebuttonrect{};
  bool vertical{};
  bool buttontransparent{};
  TColor buttontransparentcolor{};
};

// [SKINCONTROLS] type word "splitter".
class TspDataSkinSplitterControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinSplitterControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect gripperrect{};
  bool grippertransparent{};
  TColor grippertransparentcolor{};
};

// [SKINCONTROLS] type word "scrollbar".
class TspDataSkinScrollBarControl
    : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinScrollBarControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect trackarea{};
  TRect upbuttonrect{};
  TRect activeupbuttonrect{};
  // Not to be confused with downbuttonrect or downdownbuttonrect below: these are three distinct
  // fields whose names differ by a few letters, and the compiler accepts any of them in place of
  // another.
  TRect downupbuttonrect{};
  TRect downbuttonrect{};
  TRect activedownbuttonrect{};
  TRect downdownbuttonrect{};
  TRect thumbrect{};
  TRect activethumbrect{};
  TRect downthumbrect{};
  int thumboffset1{};
  int thumboffset2{};
  TRect glyphrect{};
  TRect activeglyphrect{};
  TRect downglyphrect{};
  bool thumbtransparent{};
  TColor thumbtransparentcolor{};
};

// [SKINCONTROLS] type word "controlbar".
class TspDataSkinControlBar : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinControlBar(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect itemrect{};
  // Follows itemrect but does not concern it: the inherited pictureindex remains a second,
  // separate index.
  int bgpictureindex{};
  TRect hgriprect{};
  TRect vgriprect{};
  int gripoffset1{};
  int gripoffset2{};
  // Distinct from the inherited stretcheffect; both exist in a controlbar record and can differ.
  bool itemstretcheffect{};
  int itemoffset1{};
  int itemoffset2{};
  bool itemtransparent{};
  TColor itemtransparentcolor{};
  bool griptransparent{};
  TColor griptransparentcolor{};
};

// [SKINCONTROLS] type word "slider".
class TspDataSkinSlider : public TspDataSkinControl {
 public:
  // Has no framed base, so stretch flags and corner points are absent; the four rectangles below
  // are this record's own.
  explicit TspDataSkinSlider(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect hrulerrect{};
  TRect hthumbrect{};
  TRect vrulerrect{};
  TRect vthumbrect{};
  int edgesize{};
  TColor bgcolor{};
  TColor pointscolor{};
};

// [SKINCONTROLS] type word "bevel".
class TspDataSkinBevel : public TspDataSkinControl {
 public:
  explicit TspDataSkinBevel(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TColor lightcolor{};
  TColor darkcolor{};
};

// [SKINCONTROLS] type word "mainmenubar".
class TspDataSkinMainMenuBar : public TspDataSkinControl {
 public:
  explicit TspDataSkinMainMenuBar(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect itemsrect{};
  // This and the four names after it are strings, not pointers, so the record owns nothing through
  // them and cannot be left with a dangling reference when another record is freed.
  std::string menubaritem{};
  std::string closebutton{};
  std::string maxbutton{};
  std::string minbutton{};
  std::string sysmenubutton{};
  TColor trackmarkcolor{};
  TColor trackmarkactivecolor{};
  // Declared here because the bar does not derive from TspDataSkinCustomControl. Code that works
  // on that class's field of the same name does not see this one.
  bool stretcheffect{};
  bool itemtransparent{};
};

// Base of the tree, list and rich-edit view records, which hold the same font and background
// colour under the same keys: one table serves the three.
class TspDataSkinViewControl : public TspDataSkinControl {
 public:
  // The three view records inherit this constructor through their using declarations, so a change
  // to its parameters reaches all of them.
  explicit TspDataSkinViewControl(const std::string& name);
  // A key added to this table appears in the tree, list and rich-edit records at once. A key for
  // just one of them needs a Fields of its own in that class.
  static const SkinData::RecordTable& Fields();

  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  TColor bgcolor{};
};

// [SKINCONTROLS] type word "treeview".
class TspDataSkinTreeView : public TspDataSkinViewControl {
 public:
  using TspDataSkinViewControl::TspDataSkinViewControl;
};

// [SKINCONTROLS] type word "listview".
class TspDataSkinListView : public TspDataSkinViewControl {
 public:
  using TspDataSkinViewControl::TspDataSkinViewControl;
};

// [SKINCONTROLS] type word "richedit".
class TspDataSkinRichEdit : public TspDataSkinViewControl {
 public:
  using TspDataSkinViewControl::TspDataSkinViewControl;
};

// Base of the records whose states are a strip of frames.
class TspDataSkinFrameControl : public TspDataSkinControl {
 public:
  // The gauge, animate and switch records inherit this constructor unchanged, while the regulator
  // declares its own because it adds a field.
  explicit TspDataSkinFrameControl(const std::string& name);
  // Only loading is overridden; saving stays with the inherited method. A change to what loading
  // accepts or adjusts must therefore still fit what that method writes.
  void LoadFromFile(const TCustomIniFile& ini) override;
  static const SkinData::RecordTable& Fields();

  // Zero in a fresh record, so dividing a strip's width or height by it needs a check. With 5
  // frames, a strip 200 wide gives frames of 40.
  int framescount{};
  TFramesPlacement framesplacement{};
};

// [SKINCONTROLS] type word "framegauge".
class TspDataSkinFrameGauge : public TspDataSkinFrameControl {
 public:
  using TspDataSkinFrameControl::TspDataSkinFrameControl;
};

// [SKINCONTROLS] type word "animate".
class TspDataSkinAnimateControl : public TspDataSkinFrameControl {
 public:
  using TspDataSkinFrameControl::TspDataSkinFrameControl;
};

// [SKINCONTROLS] type word "switch".
class TspDataSkinSwitchControl : public TspDataSkinFrameControl {
 public:
  using TspDataSkinFrameControl::TspDataSkinFrameControl;
};

// [SKINCONTROLS] type word "frameregulator".
class TspDataSkinFrameRegulator : public TspDataSkinFrameControl {
 public:
  explicit TspDataSkinFrameRegulator(const std::string& name);
  // Hides the strip base's table; without it the regulator would share a table that does not know
  // kind.
  static const SkinData::RecordTable& Fields();

  TRegulatorKind kind{};
};

// [SKINCONTROLS] type word "edit".
class TspDataSkinEditControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinEditControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect activeskinrect{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  // Here the disabled colour comes before the active one, while the spinedit record has them the
  // other way round. Copy these fields by name, not by position.
  TColor disabledfontcolor{};
  TColor activefontcolor{};
  TRect buttonrect{};
  TRect activebuttonrect{};
  TRect downbuttonrect{};
  TRect unenabledbuttonrect{};
};

// [SKINCONTROLS] type word "memo".
class TspDataSkinMemoControl : public TspDataSkinEditControl {
 public:
  // A memo is also an edit record, so a type test for TspDataSkinEditControl accepts it. Test for
  // the memo first where the two are treated differently.
  explicit TspDataSkinMemoControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TColor bgcolor{};
  TColor activebgcolor{};
};

// [SKINCONTROLS] type word "spinedit".
class TspDataSkinSpinEditControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinSpinEditControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect activeskinrect{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  TColor activefontcolor{};
  TColor disabledfontcolor{};
  TRect upbuttonrect{};
  TRect activeupbuttonrect{};
  TRect downupbuttonrect{};
  TRect downbuttonrect{};
  TRect activedownbuttonrect{};
  TRect downdownbuttonrect{};
};

// [SKINCONTROLS] type word "updown": its corner points and client rectangle stay zero.
class TspDataSkinUpDownControl : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinUpDownControl(const std::string& name);
  // Both directions are overridden, unlike in the strip records, because the frame fields are
  // inherited and public and could otherwise carry values in or out.
  void LoadFromFile(const TCustomIniFile& ini) override;
  // Not const, so saving may change the record itself; the caller needs one it is allowed to
  // modify.
  void SaveToFile(TCustomIniFile& ini) override;
  static const SkinData::RecordTable& Fields();

  TRect upbuttonrect{};
  TRect activeupbuttonrect{};
  TRect downupbuttonrect{};
  TRect downbuttonrect{};
  TRect activedownbuttonrect{};
  TRect downdownbuttonrect{};

 private:
  // The up-down buttons have no frame: the corner points and client rectangle stay zero.
  void ZeroFrame();
};

// [SKINCONTROLS] type word "listbox".
class TspDataSkinListBox : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinListBox(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect itemrect{};
  TRect activeitemrect{};
  TRect focusitemrect{};
  int itemleftoffset{};
  int itemrightoffset{};
  TRect itemtextrect{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  TColor activefontcolor{};
  TColor focusfontcolor{};
  TRect captionrect{};
  // The caption has its own four font fields, so a change to fontname or fontheight leaves the
  // caption's font alone.
  std::string captionfontname{};
  TFontStyles captionfontstyle{};
  int captionfontheight{};
  TColor captionfontcolor{};
  TRect upbuttonrect{};
  TRect activeupbuttonrect{};
  TRect downupbuttonrect{};
  TRect downbuttonrect{};
  TRect activedownbuttonrect{};
  TRect downdownbuttonrect{};
  TRect checkbuttonrect{};
  TRect activecheckbuttonrect{};
  TRect downcheckbuttonrect{};
  // The three scroll bar names are plain strings and start empty, so a user of the record has to
  // cope with a name that leads to no record.
  std::string hscrollbarname{};
  std::string vscrollbarname{};
  std::string bothhscrollbarname{};
  bool showfocus{};
};

// [SKINCONTROLS] type word "checklistbox".
class TspDataSkinCheckListBox : public TspDataSkinListBox {
 public:
  // A checklistbox passes a type test for TspDataSkinListBox too, and code written for list boxes
  // can use its inherited fields as they are.
  explicit TspDataSkinCheckListBox(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect uncheckimagerect{};
  TRect checkimagerect{};
  TRect itemcheckrect{};
};

// [SKINCONTROLS] type word "combobox".
class TspDataSkinComboBox : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinComboBox(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect itemrect{};
  TRect activeitemrect{};
  TRect focusitemrect{};
  int itemleftoffset{};
  int itemrightoffset{};
  TRect itemtextrect{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  // The focus colour precedes the active one here, the reverse of the listbox record, so an
  // aggregate-style copy by position would swap the two.
  TColor focusfontcolor{};
  TColor activefontcolor{};
  TRect buttonrect{};
  TRect activebuttonrect{};
  TRect downbuttonrect{};
  TRect unenabledbuttonrect{};
  bool itemstretcheffect{};
  // Set apart from itemstretcheffect, so a focused item can stretch while the plain one does not,
  // or the reverse.
  bool focusitemstretcheffect{};
  TRect activeskinrect{};
  bool showfocus{};
  std::string listboxname{};
};

// [SKINCONTROLS] type word "scrollbox".
class TspDataSkinScrollBoxControl
    : public TspDataSkinCustomControl {
 public:
  explicit TspDataSkinScrollBoxControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  int bgpictureindex{};
};

// [SKINCONTROLS] type word "tab".
class TspDataSkinTabControl : public TspDataSkinControl {
 public:
  // Derives from TspDataSkinControl and so declares its own corner points, client rectangle and
  // stretch fields under the names the framed base uses. A change to those in
  // TspDataSkinCustomControl does not reach tabs and has to be repeated here.
  explicit TspDataSkinTabControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect tabrect{};
  TRect activetabrect{};
  TRect focustabrect{};
  TRect mouseintabrect{};
  TRect clientrect{};
  TRect tabsbgrect{};
  TPoint lefttoppoint{};
  TPoint righttoppoint{};
  TPoint leftbottompoint{};
  TPoint rightbottompoint{};
  int tableftoffset{};
  int tabrightoffset{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  TColor activefontcolor{};
  TColor focusfontcolor{};
  TColor mouseinfontcolor{};
  std::string updown{};
  int bgpictureindex{};
  bool tabstretcheffect{};
  bool leftstretch{};
  bool topstretch{};
  bool rightstretch{};
  bool bottomstretch{};
  bool showfocus{};
  // Both focus offsets start at zero, which shifts nothing when they are added to a position.
  int focusoffsetx{};
  int focusoffsety{};
  bool stretcheffect{};
  TspStretchType stretchtype{};
};

// [SKINCONTROLS] type word "grid".
class TspDataSkinGridControl : public TspDataSkinControl {
 public:
  explicit TspDataSkinGridControl(const std::string& name);
  static const SkinData::RecordTable& Fields();

  TRect fixedcellrect{};
  TRect selectcellrect{};
  TRect focuscellrect{};
  int fixedcellleftoffset{};
  int fixedcellrightoffset{};
  TRect fixedcelltextrect{};
  int cellleftoffset{};
  int cellrightoffset{};
  TRect celltextrect{};
  TColor linescolor{};
  TColor bgcolor{};
  int bgpictureindex{};
  std::string fontname{};
  TFontStyles fontstyle{};
  int fontheight{};
  TColor fontcolor{};
  TColor selectfontcolor{};
  TColor focusfontcolor{};
  // The fixed cells have one colour only; the select and focus colours above have no fixed
  // counterpart.
  std::string fixedfontname{};
  TFontStyles fixedfontstyle{};
  int fixedfontheight{};
  TColor fixedfontcolor{};
  // The two stretch flags are independent, so fixed cells can stretch while the others do not.
  bool fixedcellstretcheffect{};
  bool cellstretcheffect{};
  bool showfocus{};
};
