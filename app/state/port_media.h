#pragma once
// What the run's media check uses of the port configuration grid: the port's queued desired
// media is sent to it.
namespace qo::view {

class PortMediaGrid {
 public:
  virtual ~PortMediaGrid() = default;
  // Sends the port's desired media (Port_Info index); 1 when acknowledged, else 0 (also for an
  // index out of range or media without a code). Does not wait for the link.
  virtual int ApplyDesiredMediatype(int portIndex) = 0;
};

}  // namespace qo::view
