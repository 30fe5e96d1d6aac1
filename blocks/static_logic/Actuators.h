#pragma once
// Actuators with a position limited to yMin..yMax: one follows its input no faster than a
// positive and a negative rate, the other moves at a constant rate by the sign of its input
// outside a dead zone. Both start from y0 or from the input value at time 0.
#include "model/Block.h"

namespace velix::blocks {

class TActuatorBase : public model::TBlock {
 public:
  // From this file version on the record holds y0 and the start-from-input switch.
  static constexpr int32_t kInitialValueVersion = 97;
  TActuatorBase(TMainForm* owner, const char* typeName, int32_t typeId, int x, int y,
                bool passive, int32_t parentIndex);

  long double yMin = -1, yMax = 1, vPos = 1, vNeg = -1, y0 = 0;
  uint8_t y0FromInput = 1;
  long double yPrev = 0;

  void GetParameter() override;
  void InitSimulation() override;

 protected:
  long double Limit(long double y) const;
  // The new position, limited, to output 1 and yPrev.
  void MoveTo(long double y);
  // The start position before limiting.
  virtual long double StartValue() const;
  void WriteTail(rtl::TTextWriter& file);
  void ReadTail(rtl::TTextReader& file);
  void WriteInitialDoc(rtl::TTextWriter& file);
};

class TActuator1 : public TActuatorBase {
 public:
  static constexpr int32_t kTypeId = 341;
  explicit TActuator1(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                      int32_t parentIndex = -1);
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

class TActuator2 : public TActuatorBase {
 public:
  static constexpr int32_t kTypeId = 342;
  explicit TActuator2(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                      int32_t parentIndex = -1);
  long double DeadZone = 0;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

 protected:
  long double StartValue() const override;
};

}  // namespace velix::blocks
