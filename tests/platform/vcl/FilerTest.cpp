// The binary filer: a property's stream data round trip, malformed data rejected without reading
// past it, and whole component trees written and read back with the loading protocol.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/ClassRegistry.h"
#include "vcl/Filer.h"

namespace {

// A picture-like object with a binary "Data" property (width, height, then 32-bit pixels) and two
// typed properties.
class TPixels : public TPersistent {
 public:
  int Width = 0, Height = 0;
  // One entry per pixel. A test that sets Width and Height must fill this to match, since
  // WriteData stores the size and the pixels without comparing them.
  std::vector<std::uint32_t> Bits;
  std::string Caption;
  bool Flag = false;
  double Gamma = 1.0;

  void DefineProperties(TFiler& filer) override {
    // An object without pixels skips the property altogether instead of storing an empty picture.
    filer.DefineBinaryProperty(
        "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, Width * Height > 0);
    filer.DefineProperty(
        "Caption", [this](TReader& r) { Caption = r.ReadString(); }, [this](TWriter& w) { w.WriteString(Caption); },
        !Caption.empty());
    filer.DefineProperty(
        "Flag", [this](TReader& r) { Flag = r.ReadBoolean(); }, [this](TWriter& w) { w.WriteBoolean(Flag); }, true);
    // Like Flag, written in every case, so even an empty TPixels yields a stream with two
    // properties in it.
    filer.DefineProperty(
        "GammaCorrection", [this](TReader& r) { Gamma = r.ReadFloat(); }, [this](TWriter& w) { w.WriteFloat(Gamma); }, true);
  }

 private:
  // Works on a stream limited to the stored payload, so Remaining is what is left of this property
  // and not of the whole file.
  void ReadData(TStream& s) {
    const int w = s.ReadInteger(), h = s.ReadInteger();
    // Signs are tested first, because two negative sides would multiply to a positive size. The
    // cast makes the product 64 bits wide. For 2 x 1 pixels, 2 * 1 * 4 = 8 must equal the 16
    // stored bytes less the 8 of the header.
    if (w < 0 || h < 0 || std::int64_t(w) * h * 4 != s.Remaining()) throw EReadError("Bad bitmap data");
    // Nothing is assigned before the check has passed, so a rejected payload leaves the object
    // untouched; the test of malformed data relies on Width still being 0.
    Width = w;
    Height = h;
    Bits.resize(size_t(w) * size_t(h));
    // The check above made the remaining bytes equal to the size of Bits, so this fills the vector
    // exactly.
    s.ReadBuffer(Bits.data(), s.Remaining());
  }
  void WriteData(TStream& s) {
    // Width, height, pixels: ReadData depends on this order.
    s.WriteInteger(Width);
    s.WriteInteger(Height);
    s.WriteBuffer(Bits.data(), std::int64_t(Bits.size() * 4));
  }
};

std::unique_ptr<TMemoryStream> Written(TPixels& pixels) {
  auto stream = std::make_unique<TMemoryStream>();
  WritePropertiesToStream(*stream, pixels);
  // Writing leaves the position at the end, so it is set back for the reader.
  stream->SetPosition(0);
  return stream;
}

TEST(Filer, BinaryPropertyRoundTrip) {
  TPixels source;
  source.Width = 2;
  source.Height = 1;
  source.Bits = {0xFF102030, 0x80405060};
  source.Caption = "Preview";
  source.Flag = true;
  source.Gamma = 0.7;
  auto streamPtr = Written(source);
  TMemoryStream& stream = *streamPtr;
  TPixels copy;
  ReadPropertiesFromStream(stream, copy);
  EXPECT_EQ(copy.Width, 2);
  EXPECT_EQ(copy.Height, 1);
  EXPECT_EQ(copy.Bits, source.Bits);
  EXPECT_EQ(copy.Caption, "Preview");
  EXPECT_TRUE(copy.Flag);
  // Compared for exact equality: the double has to come back without any rounding.
  EXPECT_EQ(copy.Gamma, 0.7);
  EXPECT_EQ(stream.Remaining(), 0);

  // The binary payload is stored as it was written: 16 bytes for a 2 x 1 picture.
  const std::uint8_t* bytes = stream.Memory();
  // Layout of the first property: a byte with the name's length, the four letters, the value tag
  // at 5 and the payload's length from 6 on, low byte first. The length is 8 header bytes plus 2
  // pixels of 4 bytes, 16 in all.
  ASSERT_EQ(bytes[0], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 1), 4), "Data");
  EXPECT_EQ(bytes[5], std::uint8_t(TValueType::Binary));
  EXPECT_EQ(bytes[6], 16);
}

TEST(Filer, PropertiesWithoutDataAreNotWritten) {
  TPixels empty;
  auto stream = Written(empty);
  TPixels copy;
  // The source's caption is empty and so missing from the stream. If it were stored, reading would
  // wipe this text.
  copy.Caption = "kept";
  ReadPropertiesFromStream(*stream, copy);
  EXPECT_EQ(copy.Caption, "kept");
  EXPECT_EQ(copy.Width, 0);
}

// Data that a writer left empty: the reader sees no bytes and the properties after it stay whole.
class TEmptyBlob : public TPersistent {
 public:
  // The -1 tells a reader callback that never ran from one that ran and saw 0 bytes.
  std::int64_t blobSize = -1;
  std::string Caption;
  void DefineProperties(TFiler& filer) override {
    // The writer adds nothing, yet the final true has the property stored, which gives a name and
    // tag with a length of 0.
    filer.DefineBinaryProperty(
        "Blob", [this](TStream& s) { blobSize = s.Remaining(); }, [](TStream&) {}, true);
    filer.DefineProperty(
        "Caption", [this](TReader& r) { Caption = r.ReadString(); }, [this](TWriter& w) { w.WriteString(Caption); },
        !Caption.empty());
  }
};

TEST(Filer, AnEmptyBinaryPropertyReadsAsNoBytes) {
  TEmptyBlob source;
  source.Caption = "after";
  TMemoryStream stream;
  WritePropertiesToStream(stream, source);
  stream.SetPosition(0);
  TEmptyBlob copy;
  ReadPropertiesFromStream(stream, copy);
  EXPECT_EQ(copy.blobSize, 0);
  EXPECT_EQ(copy.Caption, "after");
  EXPECT_EQ(stream.Remaining(), 0);
}

// A small picture plus a caption, so that the cuts fall into names, tags, lengths, payload and
// text. The longest cut lacks only the last byte and must fail too.
TEST(Filer, EveryTruncationIsRejected) {
  TPixels source;
  source.Width = 1;
  source.Height = 2;
  source.Bits = {1, 2};
  source.Caption = "x";
  auto full = Written(source);
  for (std::int64_t length = 0; length < full->Size(); ++length) {
    TMemoryStream cut;
    cut.WriteBuffer(full->Memory(), length);
    cut.SetPosition(0);
    TPixels copy;
    EXPECT_THROW(ReadPropertiesFromStream(cut, copy), EStreamError) << "length " << length;
  }
}

// Builds a property stream by hand: one binary property "Data" with a stated length and bytes.
std::unique_ptr<TMemoryStream> BinaryProperty(std::int32_t statedLength, const std::string& bytes,
                                              std::uint8_t tag = 8) {
  // Follows the layout that the round trip test checks, but takes the length as stated, so it can
  // contradict the bytes that follow. The default tag 8 is the binary one.
  auto s = std::make_unique<TMemoryStream>();
  s->WriteByte(4);
  s->WriteBuffer("Data", 4);
  s->WriteByte(tag);
  s->WriteInteger(statedLength);
  s->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  // An empty name ends the property list.
  s->WriteByte(0);
  s->SetPosition(0);
  return s;
}

TEST(Filer, MalformedDataIsRejected) {
  // The length 8 is given explicitly because the text contains zero bytes; without it the string
  // would end at the first of them. It holds the width 2 and the height 2.
  std::string twoByTwoHeader("\x02\0\0\0\x02\0\0\0", 8);
  struct Case {
    const char* name;
    std::unique_ptr<TMemoryStream> stream;
    const char* message;
  };
  Case cases[] = {
      {"length beyond the bytes there", BinaryProperty(1 << 30, twoByTwoHeader), "Stream read error"},
      {"negative length", BinaryProperty(-8, twoByTwoHeader), "Stream read error"},
      {"not a binary value", BinaryProperty(8, twoByTwoHeader, 2), "Invalid property value"},
      {"unknown value tag", BinaryProperty(8, twoByTwoHeader, 200), "Invalid stream format"},
      // The header promises 2 x 2 pixels and only the header is there: the reader sees only the
      // stored 8 bytes, never the end marker after them.
      {"payload shorter than its header says", BinaryProperty(8, twoByTwoHeader), "Bad bitmap data"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixels copy;
    try {
      ReadPropertiesFromStream(*c.stream, copy);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message, c.message);
    }
    EXPECT_EQ(copy.Width, 0);
  }
}

TEST(Filer, UnknownPropertyAndWrongTypeAreRejected) {
  TMemoryStream unknown;
  {
    TWriter writer(unknown);
    // No read callback is needed, as a writer calls only the second one. The property is one that
    // TPixels does not define.
    writer.DefineProperty("Colour", nullptr, [](TWriter& w) { w.WriteInteger(5); }, true);
    // Written by hand because WritePropertiesToStream, which otherwise closes the list, is not
    // used here.
    writer.WriteListEnd();
  }
  unknown.SetPosition(0);
  TPixels copy;
  try {
    ReadPropertiesFromStream(unknown, copy);
    FAIL() << "no exception";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message, "Property Colour does not exist");
  }

  TMemoryStream wrongType;
  {
    TWriter writer(wrongType);
    // The name is one TPixels knows, but the value is a string where ReadBoolean expects a
    // boolean.
    writer.DefineProperty("Flag", nullptr, [](TWriter& w) { w.WriteString("yes"); }, true);
    writer.WriteListEnd();
  }
  wrongType.SetPosition(0);
  EXPECT_THROW(ReadPropertiesFromStream(wrongType, copy), EReadError);
}

// ---- Component trees ----

std::vector<std::string> gLoaded;

class TStreamPage : public TComponent {
 public:
  using TComponent::TComponent;
  std::string Caption;
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Caption", [this](TReader& r) { Caption = r.ReadString(); }, [this](TWriter& w) { w.WriteString(Caption); },
        true);
  }
  void Loaded() override {
    TComponent::Loaded();
    // Logs the caption and not just the call, which proves that the properties were read before
    // Loaded ran.
    gLoaded.push_back("page " + Caption);
  }
};

// Owns its pages and stores them nameless inside itself; a new one starts with a "Default" page
// that reading replaces.
class TStreamBook : public TComponent {
 public:
  explicit TStreamBook(TComponent* owner) : TComponent(owner) { AddPage("Default"); }
  TStreamPage* AddPage(const std::string& caption) {
    auto* page = new TStreamPage(this);
    page->Caption = caption;
    // The vector only refers to the page; the book owns it as a component and frees it.
    pages.push_back(page);
    return page;
  }
  // Names the components that are written inside the book. Without it the pages would not reach
  // the stream.
  void GetChildren(const TGetChildProc& proc, TComponent*) override {
    for (TStreamPage* page : pages) proc(page);
  }
  // Makes the book the owner of the pages read inside it, where the form would own them otherwise.
  // ReadState depends on it when it collects the pages from Components.
  TComponent* GetChildOwner() override { return this; }
  void ReadState(TReader& reader) override {
    // The order matters: the old pages have to leave the component list before the base reads the
    // new ones into it, or the loop below would pick up both. The vector is cleared right away
    // because its pointers are dead after Free.
    for (TStreamPage* page : pages) page->Free();
    pages.clear();
    TComponent::ReadState(reader);
    // The cast assumes that a book owns nothing but pages.
    for (int i = 0; i < ComponentCount(); ++i) pages.push_back(static_cast<TStreamPage*>(Components(i)));
  }
  void Loaded() override {
    TComponent::Loaded();
    gLoaded.push_back("book " + Name());
  }
  std::vector<TStreamPage*> pages;
};

class TStreamForm : public TComponent {
 public:
  using TComponent::TComponent;
  int Tag2 = 0;
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Tag2", [this](TReader& r) { Tag2 = r.ReadInteger(); }, [this](TWriter& w) { w.WriteInteger(Tag2); }, true);
  }
  void GetChildren(const TGetChildProc& proc, TComponent*) override {
    // Passes on the direct children only; a book adds its own pages when its turn comes.
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
  void Loaded() override {
    TComponent::Loaded();
    gLoaded.push_back("form");
  }
};

class ComponentStreaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reader creates children from the class names in the stream, so both must be registered.
    // The form needs no entry, since the caller supplies the root object.
    RegisterClasses<TStreamBook, TStreamPage>();
    gLoaded.clear();
    auto* book = new TStreamBook(&source);
    book->SetName("Notebook1");
    // Renames the page that the constructor made, so a "Default" in the copy could come only from
    // the copy's own constructor.
    book->pages[0]->Caption = "Cropping";
    book->AddPage("Streams");
    source.Tag2 = 42;
    WriteComponentToStream(stream, source);
    stream.SetPosition(0);
  }
  TStreamForm source{nullptr};
  TMemoryStream stream;
};

TEST_F(ComponentStreaming, TreeRoundTripWithLoadedInCreationOrder) {
  TStreamForm copy(nullptr);
  ReadComponentFromStream(stream, copy);
  EXPECT_EQ(copy.Tag2, 42);
  // Only the book counts here, because the pages belong to it and not to the form.
  ASSERT_EQ(copy.ComponentCount(), 1);
  auto* book = dynamic_cast<TStreamBook*>(copy.FindComponent("Notebook1"));
  ASSERT_NE(book, nullptr);
  // Two and not three: the page that the new book made for itself is gone.
  ASSERT_EQ(book->pages.size(), 2u);
  EXPECT_EQ(book->pages[0]->Caption, "Cropping");
  EXPECT_EQ(book->pages[1]->Caption, "Streams");
  EXPECT_EQ(book->pages[1]->Owner(), book);
  EXPECT_EQ(book->pages[1]->Name(), "");
  // The constructor's "Default" page was freed before it could be loaded.
  EXPECT_EQ(gLoaded, (std::vector<std::string>{"form", "book Notebook1", "page Cropping", "page Streams"}));
  EXPECT_FALSE(copy.ComponentState().Contains(csLoading));
  EXPECT_FALSE(book->ComponentState().Contains(csReading));
}

TEST_F(ComponentStreaming, TruncatedStreamFreesWhatItCreatedAndLoadsNothing) {
  for (std::int64_t length = 0; length < stream.Size(); ++length) {
    TMemoryStream cut;
    cut.WriteBuffer(stream.Memory(), length);
    cut.SetPosition(0);
    gLoaded.clear();
    TStreamForm copy(nullptr);
    EXPECT_THROW(ReadComponentFromStream(cut, copy), EStreamError) << "length " << length;
    // A cut may come after the book and some pages exist, so the reader has to free a half-built
    // tree before it passes the error on.
    EXPECT_EQ(copy.ComponentCount(), 0) << "length " << length;
    EXPECT_TRUE(gLoaded.empty());
    EXPECT_FALSE(copy.ComponentState().Contains(csLoading));
  }
}

TEST_F(ComponentStreaming, UnregisteredClassAndWrongRootAreRejected) {
  // Only the page class is removed, so reading gets as far as creating the book and fails inside
  // it. The empty form below shows that the book was freed again.
  UnRegisterClass(ClassOf<TStreamPage>());
  TStreamForm copy(nullptr);
  try {
    ReadComponentFromStream(stream, copy);
    FAIL() << "no exception";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message, "Class TStreamPage not found");
  }
  EXPECT_EQ(copy.ComponentCount(), 0);
  // Registered again so that the second read can fail only because of its root.
  RegisterClass(ClassOf<TStreamPage>());

  stream.SetPosition(0);
  // The stream was written from a TStreamForm, and a root of another class has to be refused.
  TStreamBook wrongRoot(nullptr);
  EXPECT_THROW(ReadComponentFromStream(stream, wrongRoot), EReadError);
}

// Owns what is read inside it, so that a stream can nest it in itself.
class TStreamNest : public TComponent {
 public:
  using TComponent::TComponent;
  TComponent* GetChildOwner() override { return this; }
};

// A TStreamForm holding `depth` nests one inside the other, written byte by byte: the writer
// itself would recurse as deep.
void WriteNested(TMemoryStream& stream, int depth) {
  // Writes a length byte and then the characters, so an empty name is a single zero byte.
  const auto ident = [&stream](const std::string& name) {
    stream.WriteByte(std::uint8_t(name.size()));
    stream.WriteBuffer(name.data(), std::int64_t(name.size()));
  };
  // The four letters open every component stream, ahead of the root's class and name.
  stream.WriteBuffer("TCF1", 4);
  ident("TStreamForm");
  ident("");
  stream.WriteByte(0);  // the form's properties end
  // Each nest starts before the child list of the one around it is closed, which is what puts it
  // inside.
  for (int i = 0; i < depth; ++i) {
    ident("TStreamNest");
    ident("");
    stream.WriteByte(0);  // its properties end
  }
  // One end mark for each nest and one for the form, so a depth of 2 needs three zero bytes.
  for (int i = 0; i <= depth; ++i) stream.WriteByte(0);  // every child list ends, the form's last
  stream.SetPosition(0);
}

int NestDepth(TComponent& root) {
  int depth = 0;
  // Follows the first child in a loop, which is enough because each level holds at most one and
  // avoids recursion on a deep tree.
  for (TComponent* at = &root; at->ComponentCount() > 0; at = at->Components(0)) ++depth;
  return depth;
}

TEST(FilerNesting, DepthUpToTheBoundReadsAndDeeperIsRefusedWithoutCreatingAnything) {
  RegisterClass(ClassOf<TStreamNest>());
  {
    TMemoryStream stream;
    // Exactly the bound, so this must still be read in full.
    WriteNested(stream, 256);
    TStreamForm form(nullptr);
    ReadComponentFromStream(stream, form);
    EXPECT_EQ(NestDepth(form), 256);
  }
  // 257 is the first depth beyond the bound; 100000 shows that the reader stops there and does not
  // recurse on until the stack runs out.
  for (const int depth : {257, 100000}) {
    TMemoryStream stream;
    WriteNested(stream, depth);
    TStreamForm form(nullptr);
    try {
      ReadComponentFromStream(stream, form);
      ADD_FAILURE() << depth << " levels read";
    } catch (const EReadError& error) {
      EXPECT_EQ(error.Message, "Stream nests deeper than 256 levels");
    }
    // The levels up to the bound must not stay behind once a deeper one is refused.
    EXPECT_EQ(form.ComponentCount(), 0) << depth;
  }
  UnRegisterClass(ClassOf<TStreamNest>());
}

}  // namespace
