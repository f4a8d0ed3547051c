// The type words of [SKINCONTROLS] and [SKINOBJECTS]: which record class each word creates, and
// which word the writer gives a record by testing its class.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "skin/data/Forward.h"

namespace SkinData {

template <class Base>
struct RecordKind {
  const char* word;
  const char* className;
  std::unique_ptr<Base> (*create)(const std::string& name);
  bool (*isA)(const Base& record);
};

// In the order in which the reader compares words.
std::span<const RecordKind<TspDataSkinControl>> ControlKinds();
std::span<const RecordKind<TspDataSkinObject>> ObjectKinds();

// A record of the class the word names (compared exactly), or null for a word that names none.
std::unique_ptr<TspDataSkinControl> CreateControlRecord(const std::string& word, const std::string& name);
std::unique_ptr<TspDataSkinObject> CreateObjectRecord(const std::string& word, const std::string& name);

// The word of the first class, a derived class before its parent, that the record is an instance of.
std::string ControlTypeWord(const TspDataSkinControl& record);
std::string ObjectTypeWord(const TspDataSkinObject& record);

}  // namespace SkinData
