#pragma once
// Three small sources without inputs: a constant that the export interface can change, the
// simulation time (or step size, or end time) and the wall clock with an alarm pulse.
#include <cstdint>
#include <functional>
#include <memory>

#include "model/Block.h"

namespace velix::blocks {

class TConst : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 306;
  TConst(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  long double C = 1;
  long double CRun = 0;  // C as it was at run start

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  // A value set through the export interface during the run does not outlive it.
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 1 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
};

class TSimTime : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 309;
  enum : int32_t { kTime = 0, kStepSize = 1, kEndTime = 2 };
  TSimTime(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  int32_t Mode = kTime;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

// Seconds since midnight of the local wall clock, milliseconds dropped.
int32_t LocalTimeOfDay();

class TClock : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 312;
  TClock(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  int16_t AlarmHour = 12, AlarmMinute = 0, AlarmSecond = 0;
  int16_t LastHour = 0, LastMinute = 0, LastSecond = 0;
  bool Acoustic = false;
  // Where the block reads the time of day; tests put a fake clock here.
  std::function<int32_t()> TimeOfDay = LocalTimeOfDay;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 private:
  void RememberTime(int32_t secondsOfDay);
};

}  // namespace velix::blocks
