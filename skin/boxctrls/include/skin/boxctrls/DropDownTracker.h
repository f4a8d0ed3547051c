// The mouse over a skinned combo box and its drop-down list, once for every combo: the face's
// button hot and pressed, the press that opens the list, the drag into it with auto-scroll past its
// ends, and the release that ends the drag, also one that reaches the list before the combo's
// capture does (a quick click on a display host).
#pragma once

#include <functional>
#include <utility>

#include "vcl/Controls.h"

class TspSkinCustomListBox;

class TspDropDownTracker {
 public:
  // `control` is the combo: it holds the capture, the auto-scroll timer and repaints its face;
  // `dropDown` opens its list and `closeUp` closes it without taking the current item.
  TspDropDownTracker(TCustomControl& control, std::function<void()> dropDown, std::function<void()> closeUp)
      : control_(control), dropDown_(std::move(dropDown)), closeUp_(std::move(closeUp)) {}
  TspDropDownTracker(const TspDropDownTracker&) = delete;
  TspDropDownTracker& operator=(const TspDropDownTracker&) = delete;

  // Hooks the drop-down's inner list: a press in it tracks like a press on the button, a release in
  // it ends the drag over the list, its other buttons do nothing and it never takes the activation;
  // a move highlights the row under the pointer. `onRelease(overList)` ends every drag that entered
  // the list; `afterListMessage` sees each message the list has handled.
  void Attach(TspSkinCustomListBox* popup, std::function<void(bool overList)> onRelease,
              std::function<void(TMessage&)> afterListMessage = {});
  // Gives the inner list its own procedure back and stops the auto-scroll; before the list goes.
  void Detach();
  // The drop-down was freed.
  void Forget(const TComponent* component);

  // The face's areas, in the combo's client coordinates.
  TRect ButtonArea() const { return buttonArea_; }
  TRect ItemArea() const { return itemArea_; }
  void SetAreas(const TRect& button, const TRect& item) {
    buttonArea_ = button;
    itemArea_ = item;
  }
  bool MouseIn() const { return mouseIn_; }
  bool ButtonActive() const { return buttonActive_; }
  bool ButtonDown() const { return buttonDown_; }
  // The auto-scroll of the open list under a drag: 0 none, 1 up, 2 down.
  int TimerMode() const { return timerMode_; }

  // A left press at (x, y) opens the list on the button (`itemOpens`: on the item area too) and
  // closes an open one anywhere.
  void Press(int x, int y, bool itemOpens);
  // Ends a drag that entered the list (onRelease with whether the pointer is over the list).
  void EndDrag();
  // The button's state after a release at (x, y); true when the face must be repainted.
  bool Released(int x, int y);
  void Move(int x, int y);
  void MouseEnter() { mouseIn_ = true; }
  void MouseLeave();
  // The list opens (the drag has not entered it yet) or closes.
  void Opening();
  void StopTimer();

  // Sizes the list (`width` 0: the combo's) for `rows` rows and returns its top-left on the
  // screen: below the combo, or above it when the work area has no room below.
  TPoint PlaceList(int width, int rows) const;
  bool IsPopupVisible() const;
  // The list is open and the pointer is off the combo.
  bool CanCancelDropDown() const;
  // A cancel mode from `sender` closes the list unless it comes from the combo or its list.
  void CancelFrom(const TControl* sender);
  // The keys an open list consumes: they close it or move in it, and go no further.
  static bool OpenListTakes(WORD key);
  // The combo's messages that concern its list: the auto-scroll's timer, the dialog's key
  // questions (the combo wants the arrows, and Enter and Escape while its list is open; the
  // list's own keys reach no key preview while it is open) and a cancel mode. True when handled; `inherited` runs the combo's inherited handling.
  template <class F>
  bool Dispatch(TMessage& message, F&& inherited) {
    if (IsTimer(message)) return Tick(message);
    if (AnswerKeyQuery(message)) return true;
    if (!IsCancelMode(message)) return false;
    inherited();
    CancelFrom(reinterpret_cast<const TControl*>(message.LParam));
    return true;
  }

 private:
  static bool IsTimer(const TMessage& message);
  static bool IsCancelMode(const TMessage& message);
  // A timer message of the combo; true when it was the auto-scroll's step.
  bool Tick(const TMessage& message);
  bool AnswerKeyQuery(TMessage& message) const;
  bool CancelsFrom(const TControl* sender) const;
  void FollowPointer();
  void StartTimer();
  void ListWindowProc(TMessage& message);
  void EndDragOverList();

  TCustomControl& control_;
  std::function<void()> dropDown_;
  std::function<void()> closeUp_;
  TspSkinCustomListBox* popup_ = nullptr;  // owned by the combo as a component
  TWndMethod oldListWindowProc_;
  std::function<void(bool)> onRelease_;
  std::function<void(TMessage&)> afterListMessage_;
  TRect buttonArea_{};
  TRect itemArea_{};
  bool mouseIn_ = false;
  bool buttonActive_ = false;
  bool buttonDown_ = false;
  bool tracking_ = false;
  bool entered_ = false;
  int timerMode_ = 0;
};
