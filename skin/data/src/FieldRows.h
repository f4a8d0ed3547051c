// The spelling of field table rows in the record files: a row names its member, whose name is the
// key, in the class `Self` that the table belongs to.
#pragma once

#include <cstddef>

#include "skin/data/RecordFields.h"

// The records derive from TObject, which has virtual functions: offsetof on them is supported by
// every compiler we build with as long as no base is virtual, and the records have none.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// A row read and written at `position` under the member's own name, built and defaulting to `value`.
#define SKIN_FIELD(member, form, value, position)                                                    \
  ::SkinData::FieldRow<decltype(Self::member)>(#member, ::SkinData::ValueForm::form, value, position, \
                                               offsetof(Self, member))
