// The class library's text alignment (TAlignment), one byte: left, right, centre.
#pragma once

enum TAlignment : unsigned char { taLeftJustify, taRightJustify, taCenter };
