// TspMorphFactor: how far a face has blended from its cold look (0) toward its hot look (1), moved
// a fifth a tick by every morphing button, box, skin object, bar item and menu item.
#pragma once

class TspMorphFactor {
 public:
  static constexpr double kStep = 0.2;

  constexpr TspMorphFactor() = default;
  // Kept rounded to a millionth and within 0 .. 1, so that five steps land exactly on either end
  // and the last step draws the plain face, not a blend a rounding error away from it.
  TspMorphFactor(double value);  // NOLINT(google-explicit-constructor): the factor is read as a number
  operator double() const { return value_; }

  // Whether a step toward the hot (or cold) look is still due.
  bool Due(bool hot) const { return hot ? value_ < 1.0 : value_ > 0.0; }
  // One step toward the hot (or cold) look; at its end it stays there.
  void Step(bool hot);

 private:
  double value_ = 0;
};
