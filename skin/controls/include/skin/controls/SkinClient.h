// What a skinned form asks of every skinned control it re-skins, and the query by which a parent
// (the skinned tool bar) centres its children vertically.
#pragma once

#include <string>

#include "skin/data/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Types.h"

// Implemented by every skinned control; the form's relay calls it around a skin change.
class TspSkinClient {
 public:
  virtual ~TspSkinClient() = default;
  // The skin the control uses (the relay skips controls of another skin).
  virtual TspSkinData* ClientSkinData() const = 0;
  // Before the skin changes: forget the record.
  virtual void ClientBeforeChangeSkinData() = 0;
  // After the skin changed: look the record up again and repaint.
  virtual void ClientChangeSkinData() = 0;
  // Follows another skin (a skinned frame hands its controls one); a control without a skin of its
  // own ignores it.
  virtual void ClientSetSkinData(TspSkinData*) {}
  // False for the controls that only a frame's relay re-skins (the cool bar, the rich edit).
  virtual bool ClientReachedByFormRelay() const { return true; }
  // The record name the control looks up in its skin (empty: it draws its own look).
  virtual std::string ClientRecordName() const { return {}; }
  // Whether a record of that name is of the class the control reads its fields from.
  virtual bool ClientRecordFits(const TspDataSkinControl& record) const { return true; }
  // True for the controls that close what they dropped down when the form's menus open (the
  // skinned edits): the form sends them CM_CANCELMODE.
  virtual bool ClientTakesCancelMode() const { return false; }
};

// Answered by a parent that centres its children vertically on its skin client area.
class TspCentringParent {
 public:
  virtual ~TspCentringParent() = default;
  // True, with the area in parent coordinates, when children are to be centred now.
  virtual bool CentringArea(TRect& area) const = 0;
};

namespace SkinControls {
// The top that centres a control of `height` on a parent's centring area; `top` otherwise.
int CentredTop(TWinControl* parent, int top, int height);
}  // namespace SkinControls
