// The process's class registry: classes registered by name so that a reader can create
// components by the class name it finds in a stream.
#pragma once

#include <string>

#include "vcl/Object.h"

// Registers `cls` under its name (a second registration of the same class is ignored; another
// class of the same name raises EFilerError "A class named <name> already exists").
void RegisterClass(TClass cls);
template <class... T>
void RegisterClasses() {
  (RegisterClass(ClassOf<T>()), ...);
}
void UnRegisterClass(TClass cls);
// The class registered under `name` (ASCII case ignored), or null.
TClass GetClass(const std::string& name);
// EClassNotFound "Class <name> not found" when none is registered.
TClass FindClass(const std::string& name);
