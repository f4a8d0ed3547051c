// The class library's exception base and the integer conversions the system uses.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Decimal, or hexadecimal after "$", "0x" or "0X", with an optional sign; blanks are not allowed.
bool TryStrToInt(const std::string& text, int& value);
// The integer, or `defaultValue` for anything else.
int StrToIntDef(const std::string& text, int defaultValue);
// The integer; EConvertError "'<text>' is not a valid integer value" for anything else.
int StrToInt(const std::string& text);
