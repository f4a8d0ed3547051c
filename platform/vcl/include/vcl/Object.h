// The roots of the class library: TObject (virtual destructor, class name) and TPersistent
// (copying one object's state into another with Assign). Later parts of the library extend both.
#pragma once

#include <string>

class TObject {
 public:
  TObject() = default;
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // The class's own name, without namespaces ("TStringList").
  std::string ClassName() const;
};

class TPersistent : public TObject {
 public:
  // Copies `source`'s state into this object: the source's AssignTo decides; EConvertError
  // "Cannot assign a <source> to a <this>" when neither side knows the other (or `source` is null).
  virtual void Assign(const TPersistent* source);

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};
