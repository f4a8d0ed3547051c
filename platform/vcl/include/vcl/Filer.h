// The small binary filer of the class library: TWriter and TReader store the data that objects
// declare in DefineProperties (typed values, binary blobs, collections) and whole component trees
// (class name, name, properties, children). The format is ours: little-endian, every value tagged,
// every length checked against the bytes that remain, so malformed input raises EReadError and
// never reads past its data.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Component.h"
#include "vcl/Stream.h"

class TCollection;

// The tag before each value.
enum class TValueType : std::uint8_t {
  Null = 0,  // end of a list
  List = 1,
  Int32 = 2,
  Int64 = 3,
  Double = 4,
  String = 5,
  False = 6,
  True = 7,
  Binary = 8,
  Collection = 9,
};

class TFiler : public TObject {
 public:
  using TReaderProc = std::function<void(TReader& reader)>;
  using TWriterProc = std::function<void(TWriter& writer)>;
  using TStreamProc = std::function<void(TStream& stream)>;

  explicit TFiler(TStream& stream) : stream_(stream) {}
  TStream& Stream() { return stream_; }

  // A property stored as typed values: `write` runs when writing and `hasData` holds; `read`
  // when the stream names the property.
  virtual void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                              bool hasData) = 0;
  // A property stored as bytes; `read` sees a stream that holds exactly the stored bytes.
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                                    bool hasData) = 0;

  // The object this one is compared with when writing (null: none); properties store only what differs.
  TPersistent* Ancestor = nullptr;
  TComponent* Root = nullptr;

 protected:
  TStream& stream_;
};

class TWriter : public TFiler {
 public:
  using TFiler::TFiler;

  void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

  void WriteInteger(std::int32_t value);
  void WriteInt64(std::int64_t value);
  void WriteFloat(double value);
  void WriteString(const std::string& value);
  void WriteBoolean(bool value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteCollection(const TCollection& collection);
  // The properties `instance` defines, then the end of the list.
  void WriteProperties(TPersistent* instance);
  // Class name, name, then what the component's WriteState writes (properties, children).
  void WriteComponent(TComponent* component);
  void WriteData(TComponent* component);
  // The stream header, then `root` and its children.
  void WriteRootComponent(TComponent* root);

 private:
  void WriteValue(TValueType type) { stream_.WriteByte(std::uint8_t(type)); }
  void WriteIdent(const std::string& name);
};

class TReader : public TFiler {
 public:
  explicit TReader(TStream& stream);
  ~TReader() override;

  void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

  // Each raises EReadError "Invalid property value" when the next value is of another type.
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  double ReadFloat();
  std::string ReadString();
  bool ReadBoolean();
  void ReadListBegin();
  void ReadListEnd();
  bool EndOfList();
  TValueType NextValue();
  // Replaces the collection's items by the stored ones; on an error the old items stay.
  void ReadCollection(TCollection& collection);
  // Reads properties until the end of the list; EReadError "Property <name> does not exist"
  // for a name that `instance` does not define.
  void ReadProperties(TPersistent* instance);
  // Reads one stored component: created by its registered class, owned by Owner, placed in Parent.
  // Components and collections nested more than 256 deep raise EReadError.
  TComponent* ReadComponent();
  // Properties, then the children (each owned by the component's GetChildOwner or the root).
  void ReadData(TComponent* component);
  // Reads into `root` with the loading protocol: Loaded runs on every component read, in creation
  // order, once all are read. On an error the components created so far are freed and Loaded
  // does not run.
  void ReadRootComponent(TComponent* root);

  // The owner and the parent of the component being read.
  TComponent* Owner = nullptr;
  TComponent* Parent = nullptr;

 private:
  TValueType ReadValue();
  void Expect(TValueType type);
  std::string ReadIdent();
  // True at the end of a list of names (properties or components).
  bool EndOfNames();
  std::uint32_t ReadLength();

  class NestingLevel;
  std::string propName_;
  bool propFound_ = false;
  int nesting_ = 0;  // components and collections being read, one inside the other
  class Guard;
  std::unique_ptr<Guard> guard_;  // the components this reader created, while they live
};

// The properties an object defines, as a stream of their own (the binary data of a property).
void WritePropertiesToStream(TStream& stream, TPersistent& instance);
void ReadPropertiesFromStream(TStream& stream, TPersistent& instance);
// A component tree, written and read back into an existing root.
void WriteComponentToStream(TStream& stream, TComponent& root);
void ReadComponentFromStream(TStream& stream, TComponent& root);
