// The class library's text alignment (TAlignment), one byte: left, right, centre; TLeftRight is
// the part of it a control offers when it cannot centre.
#pragma once

enum TAlignment : unsigned char { taLeftJustify, taRightJustify, taCenter };
using TLeftRight = TAlignment;
