// TspSkinnedForm: operations other parts of the component call before they are built.
#include "skin/forms/SkinnedForm.h"

void TspSkinnedForm::TrackSystemMenu(int, int) {}
void TspSkinnedForm::TrackSystemMenu2(const TRect&) {}
void TspSkinnedForm::PopupSystemMenu() {}
