// Profile settings as tables of {key, member, default}: one generic reset, read, write and
// compare for every format class. Table order is the order of the keys in the file.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "vcl/IniFiles.h"

// Whether IsEqual looks at a field.
enum class FieldComparison { Compared, NotCompared };

template <class Profile>
struct ProfileField {
  // code: one byte keeping the low 8 bits of the integer read; boolean: any integer other than 0;
  // integer: 32-bit; rate: frames per second; text: as it stands.
  using Member = std::variant<std::uint8_t Profile::*, bool Profile::*, std::int32_t Profile::*, double Profile::*,
                              std::string Profile::*>;

  const char* key;
  Member member;
  double numberDefault = 0;
  const char* textDefault = "";
  FieldComparison comparison = FieldComparison::Compared;
};

template <class Profile>
using ProfileFieldTable = std::vector<ProfileField<Profile>>;

template <class Profile>
void ResetFields(Profile& profile, const ProfileFieldTable<Profile>& table) {
  for (const auto& field : table) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(profile.*member)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            profile.*member = field.textDefault;
          } else {
            profile.*member = Value(field.numberDefault);
          }
        },
        field.member);
  }
}

template <class Profile>
void ReadFields(Profile& profile, const ProfileFieldTable<Profile>& table, const TCustomIniFile& ini,
                const std::string& section) {
  for (const auto& field : table) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(profile.*member)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            profile.*member = ini.ReadString(section, field.key, field.textDefault);
          } else if constexpr (std::is_same_v<Value, double>) {
            profile.*member = ini.ReadFloat(section, field.key, field.numberDefault);
          } else if constexpr (std::is_same_v<Value, bool>) {
            profile.*member = ini.ReadBool(section, field.key, field.numberDefault != 0);
          } else {
            // Codes keep the low 8 bits, as a one-byte field does.
            profile.*member = Value(ini.ReadInteger(section, field.key, int(field.numberDefault)));
          }
        },
        field.member);
  }
}

template <class Profile>
void WriteFields(const Profile& profile, const ProfileFieldTable<Profile>& table, TCustomIniFile& ini,
                 const std::string& section) {
  for (const auto& field : table) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_cvref_t<decltype(profile.*member)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            ini.WriteString(section, field.key, profile.*member);
          } else if constexpr (std::is_same_v<Value, double>) {
            ini.WriteFloat(section, field.key, profile.*member);
          } else if constexpr (std::is_same_v<Value, bool>) {
            ini.WriteBool(section, field.key, profile.*member);
          } else {
            ini.WriteInteger(section, field.key, int(profile.*member));
          }
        },
        field.member);
  }
}

template <class Profile>
bool EqualFields(const Profile& a, const Profile& b, const ProfileFieldTable<Profile>& table) {
  for (const auto& field : table) {
    if (field.comparison == FieldComparison::NotCompared) continue;
    bool equal = std::visit([&](auto member) { return a.*member == b.*member; }, field.member);
    if (!equal) return false;
  }
  return true;
}
