// CoInitialize and CoUninitialize: nothing to set up for the program's own COM stand-ins.
#include "win32/Com.h"

HRESULT CoInitialize(LPVOID) { return S_OK; }
void CoUninitialize() {}
