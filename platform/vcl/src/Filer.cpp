// TWriter and TReader: tagged values, binary properties, collections and component trees.
#include "vcl/Filer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "vcl/ClassRegistry.h"
#include "vcl/Collection.h"

namespace {

// Written as four bare characters, without length or terminator, hence the sizeof in both the
// write and the comparison. It opens component streams only; streams of bare properties carry
// none.
const char kSignature[4] = {'T', 'C', 'F', '1'};

[[noreturn]] void InvalidValue() { throw EReadError("Invalid property value"); }

// Components and collections are read by recursion: a bound far above any real form keeps a
// crafted stream of deep nesting from overflowing the stack.
constexpr int kMaxNesting = 256;

}  // namespace

// ---- TWriter ----

void TWriter::WriteIdent(const std::string& name) {
  if (name.size() > 255) throw EWriteError("Name too long: " + name.substr(0, 32) + "...");
  stream_.WriteByte(std::uint8_t(name.size()));
  stream_.WriteBuffer(name.data(), std::int64_t(name.size()));
}

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& write, bool hasData) {
  // An empty name must not be written: in a property list its zero length byte is what EndOfNames
  // takes as the end of the list, and everything after it would be misread.
  if (!hasData || !write || name.empty()) return;
  WriteIdent(name);
  write(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& write,
                                   bool hasData) {
  if (!hasData || !write || name.empty()) return;
  // The data goes to memory first because its length has to stand before it in the stream. This
  // also means that nothing of the property, not even its name, is written if the callback throws
  // or the size does not fit the 32-bit length.
  TMemoryStream data;
  write(data);
  if (data.Size() > 0x7FFFFFFF) throw EWriteError("Property " + name + " is too large");
  WriteIdent(name);
  WriteValue(TValueType::Binary);
  stream_.WriteInteger(std::int32_t(data.Size()));
  data.SaveToStream(stream_);
}

void TWriter::WriteInteger(std::int32_t value) {
  WriteValue(TValueType::Int32);
  stream_.WriteInteger(value);
}

// Stored as two 32-bit halves, low half first: 0x100000002 is written as 2 and then 1. ReadInt64
// depends on that order.
void TWriter::WriteInt64(std::int64_t value) {
  WriteValue(TValueType::Int64);
  stream_.WriteInteger(std::int32_t(std::uint32_t(std::uint64_t(value))));
  stream_.WriteInteger(std::int32_t(std::uint32_t(std::uint64_t(value) >> 32)));
}

// The bits are copied as they are, low half first, so a value comes back exactly, without passing
// through decimal text.
void TWriter::WriteFloat(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  WriteValue(TValueType::Double);
  stream_.WriteInteger(std::int32_t(std::uint32_t(bits)));
  stream_.WriteInteger(std::int32_t(std::uint32_t(bits >> 32)));
}

void TWriter::WriteString(const std::string& value) {
  WriteValue(TValueType::String);
  stream_.WriteString(value);
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? TValueType::True : TValueType::False); }
void TWriter::WriteListBegin() { WriteValue(TValueType::List); }
void TWriter::WriteListEnd() { WriteValue(TValueType::Null); }

// Each item is a list of properties with its own end mark, and one more end mark closes the
// collection. Two items give: Collection, List, properties, Null, List, properties, Null, Null.
void TWriter::WriteCollection(const TCollection& collection) {
  WriteValue(TValueType::Collection);
  for (int i = 0; i < collection.Count(); ++i) {
    WriteListBegin();
    WriteProperties(collection.Items(i));
  }
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance) {
  // The instance calls back into DefineProperty and DefineBinaryProperty for each property it has.
  // The same DefineProperties method serves reading, where the reader's versions of those two
  // calls are reached instead.
  instance->DefineProperties(*this);
  WriteListEnd();
}

void TWriter::WriteComponent(TComponent* component) {
  WriteIdent(component->ClassName());
  WriteIdent(component->Name());
  // The state is removed only by the call that set it, on success and on failure alike, so a
  // component already being written keeps its flag.
  const bool wasWriting = component->ComponentState().Contains(csWriting);
  component->IncludeState(csWriting);
  try {
    component->WriteState(*this);
  } catch (...) {
    if (!wasWriting) component->ExcludeState(csWriting);
    throw;
  }
  if (!wasWriting) component->ExcludeState(csWriting);
}

// Two end marks are written: one by WriteProperties after the properties, one here after the
// children. ReadData expects both, even when there are no children.
void TWriter::WriteData(TComponent* component) {
  WriteProperties(component);
  component->GetChildren([this](TComponent* child) { WriteComponent(child); }, Root);
  WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent* root) {
  stream_.WriteBuffer(kSignature, sizeof kSignature);
  // Root has to be set before the component is written, because WriteData passes it to
  // GetChildren.
  Root = root;
  WriteComponent(root);
}

// ---- TReader ----

// Follows the components a reader creates, so that a failed read frees exactly those still alive.
class TReader::Guard : public TComponent {
 public:
  Guard() : TComponent(nullptr) {}
  void Track(TComponent* component) {
    created.push_back(component);
    FreeNotification(component);
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // A component freed by someone else, for instance along with its owner, drops out of the list
    // here, so FreeCreated does not free it again.
    if (operation == opRemove) std::erase(created, component);
  }
  // Frees the newest first. Each component leaves the list and gives up its notification before it
  // is freed. The list is tested afresh on each round because freeing one component can remove
  // others through Notification.
  void FreeCreated() {
    while (!created.empty()) {
      TComponent* last = created.back();
      created.pop_back();
      RemoveFreeNotification(last);
      last->Free();
    }
  }
  std::vector<TComponent*> created;
};

TReader::TReader(TStream& stream) : TFiler(stream), guard_(std::make_unique<Guard>()) {}

TReader::~TReader() = default;

TValueType TReader::ReadValue() {
  const std::uint8_t byte = stream_.ReadByte();
  // Collection has to stay the highest tag for this check to hold: a tag placed after it would be
  // refused as an invalid stream.
  if (byte > std::uint8_t(TValueType::Collection)) throw EReadError("Invalid stream format");
  return TValueType(byte);
}

// Looks at the next tag without consuming it by stepping back one byte, so the stream must be able
// to seek.
TValueType TReader::NextValue() {
  const TValueType type = ReadValue();
  stream_.Seek(-1, soCurrent);
  return type;
}

void TReader::Expect(TValueType type) {
  if (ReadValue() != type) InvalidValue();
}

std::uint32_t TReader::ReadLength() {
  const std::int32_t length = stream_.ReadInteger();
  // Checked against what is left in the stream before anyone allocates: a length of two billion
  // with ten bytes remaining fails here instead of reserving the memory.
  if (length < 0 || length > stream_.Remaining()) throw EReadError("Stream read error");
  return std::uint32_t(length);
}

std::string TReader::ReadIdent() {
  const std::uint8_t length = stream_.ReadByte();
  std::string name(length, '\0');
  stream_.ReadBuffer(name.data(), length);
  return name;
}

std::int32_t TReader::ReadInteger() {
  Expect(TValueType::Int32);
  return stream_.ReadInteger();
}

std::int64_t TReader::ReadInt64() {
  const TValueType type = ReadValue();
  // A value stored as a 32-bit integer is accepted and widened. ReadInteger does not do the
  // reverse and takes Int32 only.
  if (type == TValueType::Int32) return stream_.ReadInteger();
  if (type != TValueType::Int64) InvalidValue();
  const std::uint32_t low = std::uint32_t(stream_.ReadInteger());
  const std::uint32_t high = std::uint32_t(stream_.ReadInteger());
  return std::int64_t(std::uint64_t(high) << 32 | low);
}

double TReader::ReadFloat() {
  Expect(TValueType::Double);
  const std::uint32_t low = std::uint32_t(stream_.ReadInteger());
  const std::uint32_t high = std::uint32_t(stream_.ReadInteger());
  const std::uint64_t bits = std::uint64_t(high) << 32 | low;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string TReader::ReadString() {
  Expect(TValueType::String);
  const std::uint32_t length = ReadLength();
  std::string text(length, '\0');
  stream_.ReadBuffer(text.data(), length);
  return text;
}

// The tag itself is the value; no data byte follows it.
bool TReader::ReadBoolean() {
  const TValueType type = ReadValue();
  if (type != TValueType::True && type != TValueType::False) InvalidValue();
  return type == TValueType::True;
}

void TReader::ReadListBegin() { Expect(TValueType::List); }
void TReader::ReadListEnd() { Expect(TValueType::Null); }
bool TReader::EndOfList() { return NextValue() == TValueType::Null; }

// DefineProperties offers every property in turn, and only the one whose name matches propName_,
// without regard to case, reads from the stream. After a match propFound_ shuts out the rest, so
// the value is consumed once.
void TReader::DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc&, bool) {
  if (propFound_ || !read || !SameText(name, propName_)) return;
  propFound_ = true;
  read(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc&, bool) {
  if (propFound_ || !read || !SameText(name, propName_)) return;
  propFound_ = true;
  Expect(TValueType::Binary);
  const std::uint32_t length = ReadLength();
  // The reader sees exactly the stored bytes, never what follows them.
  TMemoryStream data;
  // CopyFrom takes a count of 0 as "the whole source": empty data copies nothing.
  if (length > 0) data.CopyFrom(stream_, length);
  // Copying leaves the position at the end of the data; the callback must start at the beginning.
  data.SetPosition(0);
  read(data);
}

// A name starts with its length byte and a list ends with Null, so a zero byte can serve as the
// end only because Null has the value 0. The byte is put back for ReadListEnd to consume.
bool TReader::EndOfNames() {
  const std::uint8_t byte = stream_.ReadByte();
  stream_.Seek(-1, soCurrent);
  return byte == 0;
}

void TReader::ReadProperties(TPersistent* instance) {
  while (!EndOfNames()) {
    const std::string name = ReadIdent();
    // Reading a property can lead back into this method, as when its value is a collection whose
    // items have properties. The outer name and found flag are therefore saved and put back
    // afterwards.
    const std::string savedName = propName_;
    const bool savedFound = propFound_;
    propName_ = name;
    propFound_ = false;
    instance->DefineProperties(*this);
    const bool found = propFound_;
    propName_ = savedName;
    propFound_ = savedFound;
    // An unknown property ends the read with an error; its value is not skipped. Properties
    // missing from the stream simply keep the values they have.
    if (!found) throw EReadError("Property " + name + " does not exist");
  }
  ReadListEnd();
}

// Counts one level of nesting while it lives; EReadError past the bound.
class TReader::NestingLevel {
 public:
  explicit NestingLevel(int& depth) : depth_(depth) {
    // Thrown before the count goes up: the destructor does not run for an object whose constructor
    // threw, so nothing would take the level back. Level 256 is still accepted, the next is not.
    if (depth_ >= kMaxNesting) throw EReadError("Stream nests deeper than " + std::to_string(kMaxNesting) + " levels");
    ++depth_;
  }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth_;
};

void TReader::ReadCollection(TCollection& collection) {
  Expect(TValueType::Collection);
  // Collections and components count on the same depth, so nesting that alternates between the two
  // is bounded as well.
  const NestingLevel level(nesting_);
  const int oldCount = collection.Count();
  collection.BeginUpdate();
  try {
    // New items go after the old ones; the old ones go only once all new ones are read.
    while (!EndOfList()) {
      ReadListBegin();
      ReadProperties(collection.Add());
    }
    ReadListEnd();
  } catch (...) {
    while (collection.Count() > oldCount) collection.Delete(collection.Count() - 1);
    collection.EndUpdate();
    throw;
  }
  // The old items are at the front, so deleting index 0 once for each removes exactly those. With
  // three old and two new items the count goes from five to two.
  for (int i = 0; i < oldCount; ++i) collection.Delete(0);
  collection.EndUpdate();
}

TComponent* TReader::ReadComponent() {
  const NestingLevel level(nesting_);
  const std::string className = ReadIdent();
  const std::string name = ReadIdent();
  TClass cls = GetClass(className);
  if (!cls) throw EReadError("Class " + className + " not found");
  if (!cls->CreateComponent) throw EReadError("Class " + className + " cannot be created");
  TComponent* component = cls->CreateComponent(Owner);
  // Tracked at once, so that a failure in any later step, such as setting the name or reading a
  // property, still gets the component freed.
  guard_->Track(component);
  // Joins the component to the load of the root, but only while the root leads a load of its own
  // and the component does not already belong to one.
  if (!component->loadingRoot_ && Root && Root->loadingRoot_ == Root) {
    component->state_.Include(csLoading);
    component->loadingRoot_ = Root;
    Root->loadingList_.push_back(component);
  }
  component->state_.Include(csReading);
  if (!name.empty()) component->SetName(name);
  // The parent is set before the state is read, so the properties arrive at a component that
  // already has its place.
  if (Parent) component->SetParentComponent(Parent);
  component->ReadState(*this);
  component->state_.Exclude(csReading);
  return component;
}

void TReader::ReadData(TComponent* component) {
  ReadProperties(component);
  // A child begins with the length byte of its class name, so the zero byte that ends the children
  // is told apart by the same test as the end of a property list.
  while (!EndOfNames()) {
    TComponent* savedOwner = Owner;
    TComponent* savedParent = Parent;
    Owner = component->GetChildOwner();
    // A component that names no owner for its children leaves them to the root.
    if (!Owner) Owner = Root;
    Parent = component->GetChildParent();
    try {
      ReadComponent();
    } catch (...) {
      // Owner and Parent apply to one level of the tree only. They are restored after each child,
      // also on failure, so that its siblings and the levels above see their own values.
      Owner = savedOwner;
      Parent = savedParent;
      throw;
    }
    Owner = savedOwner;
    Parent = savedParent;
  }
  ReadListEnd();
}

void TReader::ReadRootComponent(TComponent* root) {
  char signature[sizeof kSignature];
  stream_.ReadBuffer(signature, sizeof signature);
  if (std::memcmp(signature, kSignature, sizeof signature) != 0) throw EReadError("Invalid stream format");
  const std::string className = ReadIdent();
  // The signature and the class are checked before root is touched, so a stream of the wrong kind
  // leaves it as it was.
  if (!root->ClassNameIs(className)) {
    throw EReadError("Stream holds a " + className + ", not a " + root->ClassName());
  }
  const std::string name = ReadIdent();
  Root = root;
  Owner = root;
  Parent = nullptr;
  root->BeginLoading();
  try {
    root->state_.Include(csReading);
    if (!name.empty()) root->SetName(name);
    root->ReadState(*this);
    root->state_.Exclude(csReading);
  } catch (...) {
    // The components created so far are freed before the load is cancelled. What had already been
    // read into root itself is not rolled back here.
    guard_->FreeCreated();
    root->CancelLoading();
    throw;
  }
  // From here on the components belong to the tree. Clearing the list only forgets them, and it
  // comes before EndLoading, so an exception there does not free them.
  guard_->created.clear();
  root->EndLoading();
}

// Writes just the property list and its end mark, without signature, class or name. Such a stream
// has to be read with ReadPropertiesFromStream; ReadRootComponent would reject it.
void WritePropertiesToStream(TStream& stream, TPersistent& instance) {
  TWriter writer(stream);
  writer.WriteProperties(&instance);
}

void ReadPropertiesFromStream(TStream& stream, TPersistent& instance) {
  TReader reader(stream);
  reader.ReadProperties(&instance);
}

void WriteComponentToStream(TStream& stream, TComponent& root) {
  TWriter writer(stream);
  writer.WriteRootComponent(&root);
}

void ReadComponentFromStream(TStream& stream, TComponent& root) {
  TReader reader(stream);
  reader.ReadRootComponent(&root);
}
