#pragma once
// A typed view of up to four bytes: a symbol's or accumulator's own storage, or bytes inside a
// memory area. Typed getters read the bytes whatever the type code says; setters write their
// width, set the type code and fire the change event (also when the value did not change).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "plc/engine/PlcTypes.h"

namespace velix::plc {

class TSPSVar;
using TSPSVarPtr = std::shared_ptr<TSPSVar>;
using TVarChangeEvent = std::function<void(TSPSVar&)>;

class TSPSVar {
 public:
  // A view over foreign bytes (a memory area): base + offset.
  TSPSVar(uint8_t type, uint8_t* base, int32_t offset, uint8_t bitIndex);
  // A value with its own four zeroed bytes.
  explicit TSPSVar(uint8_t type);
  TSPSVar(const TSPSVar&) = delete;
  TSPSVar& operator=(const TSPSVar&) = delete;

  static TSPSVarPtr CreateOwned(uint8_t type) { return std::make_shared<TSPSVar>(type); }

  bool GetBool() const { return (*Address & (1u << BitIndex)) != 0; }
  uint8_t GetByte() const { return Address[0]; }
  uint16_t GetWord() const;
  uint32_t GetDWord() const;
  int16_t GetInt() const { return static_cast<int16_t>(GetWord()); }
  int32_t GetDInt() const { return static_cast<int32_t>(GetDWord()); }
  float GetReal() const;
  uint32_t GetTime() const { return GetDWord(); }

  void SetBool(bool v);
  void SetByte(uint8_t v);
  void SetWord(uint16_t v);
  void SetDWord(uint32_t v);
  void SetInt(int16_t v) { PutWord(static_cast<uint16_t>(v), spsInt); }
  void SetDInt(int32_t v) { PutDWord(static_cast<uint32_t>(v), spsDInt); }
  void SetReal(float v);
  void SetTime(uint32_t v) { PutDWord(v, spsTime); }

  uint8_t Type() const { return TypeCode; }
  void SetType(uint8_t code);
  // Copies the value of a source of the same type (else ESPSAssignError).
  void Assign(const TSPSVar& source);
  // Copies type and value from any value type (used for loads and bracket operands).
  void CopyFrom(const TSPSVar& source);
  long double AsDouble() const;
  int SizeInBytes() const { return TypeSize(TypeCode); }
  // The value as a 64-bit integer read by its type's signedness; REAL rounded ties to even.
  int64_t AsInt64() const;

  // In-place conversion; only for values with their own storage.
  void ConvertTo(bool checked, uint8_t target);
  const std::string& GetTypeName() const { return TypeName(TypeCode); }
  std::string ValueToText(int radix) const;
  std::string TypeAndValueText(int radix) const;

  void SetChangeEvent(TVarChangeEvent ev) { OnChange = std::move(ev); }
  bool HasChangeEvent() const { return static_cast<bool>(OnChange); }
  const TVarChangeEvent& ChangeEvent() const { return OnChange; }
  void SuspendChangeEvent();
  void ResumeChangeEvent(bool fire);
  // The handler the variable answers with: while its notification is parked, the parked one,
  // so that a handler installed meanwhile is parked too and fires once when it resumes.
  const TVarChangeEvent& InstalledChangeEvent() const { return Suspended ? Parked : OnChange; }
  void InstallChangeEvent(TVarChangeEvent ev) { (Suspended ? Parked : OnChange) = std::move(ev); }
  void FireChange() {
    if (OnChange) OnChange(*this);
  }

  uint8_t* Base() const { return BasePtr; }
  int32_t ByteOffset() const { return Offset; }
  uint8_t GetBitIndex() const { return BitIndex; }
  bool IsLocated() const { return Located; }
  void SetLocated(bool v) { Located = v; }
  uint8_t* Addr() const { return Address; }

 private:
  void PutWord(uint16_t v, uint8_t type);
  void PutDWord(uint32_t v, uint8_t type);
  void WriteTarget(uint8_t target, bool srcBool, int64_t srcInt, float srcReal, uint8_t srcType);

  std::array<uint8_t, 4> Own{};
  uint8_t* BasePtr;
  uint8_t* Address;
  uint8_t BitIndex = 0;
  uint8_t TypeCode;
  int32_t Offset = 0;
  bool Located = false;
  TVarChangeEvent OnChange;
  TVarChangeEvent Parked;
  bool Suspended = false;
};

}  // namespace velix::plc
