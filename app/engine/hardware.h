/*
 * Keeps the hardware interface and its implementations in step by generating them from one macro
 * list. A line of the list gives a call's name, its parameters and the arguments it passes on, and
 * each class expands the list with its own macro. The engine calls through IHardware, so the real
 * library, the demo and a recording fake can take each other's place. A new call is added to the
 * list once; each class that expands the list then declares it.
 */
#pragma once
// Every call the test engine makes of the hardware library, one method per library function,
// named after it without its "Qo_" prefix. The records are the library's own, filled by the
// engine; each call returns the library's result (1 acknowledged, 0 not), of which the engine
// logs the low 16 bits.
#include <cstdint>

#include "qoapi.h"
#include "state/port_address.h"

namespace qo::engine {

using view::PortAddress;

// X(name, parameters, the library function's arguments)
#define QO_ENGINE_HARDWARE_CALLS(X)                                                                                  \
  X(KdModule_MediaTypeChange, (const PortAddress& p, const KdModule_MEDIACHANGE_T& record),                         \
    (p.chassis, p.slot, p.port, record))                                                                             \
  X(KdModule_PortConfig, (const PortAddress& p, const KdModule_PORTCONFIG_T& record), (p.chassis, p.slot, p.port, record)) \
  X(KdModule_LinkStatus, (const PortAddress& p), (p.chassis, p.slot, p.port))                                        \
  X(KdModule_FillTxPkt_AddEntry, (const PortAddress& p, const KdModule_TXENTRY_T& record),                           \
    (p.chassis, p.slot, p.port, record))                                                                             \
  X(KdModule_FillTxPkt_TxConfig, (const PortAddress& p, const KdModule_TXCONFIG_T& record),                          \
    (p.chassis, p.slot, p.port, record))                                                                             \
  X(KdModule_StartTxPkt, (const PortAddress& p, const KdModule_STARTTX_T& record), (p.chassis, p.slot, p.port, record)) \
  X(KdModule_StopTxPkt, (const PortAddress& p), (p.chassis, p.slot, p.port))                                         \
  X(KdModule_ClearCounterStatistics, (const PortAddress& p), (p.chassis, p.slot, p.port))                            \
  X(KdModule_StartCounterStatistics, (const PortAddress& p, std::uint16_t interval, std::uint8_t mode),             \
    (p.chassis, p.slot, p.port, interval, mode))                                                                     \
  X(KdModule_StopCounterStatistics, (const PortAddress& p), (p.chassis, p.slot, p.port))                             \
  X(KdModule_ReadCounterStatistics, (const PortAddress& p, std::uint8_t selector), (p.chassis, p.slot, p.port, selector)) \
  X(KdModule_SetStreamCounter, (const PortAddress& p, const KdModule_STREAMCOUNTER_T& record),                       \
    (p.chassis, p.slot, p.port, record))                                                                             \
  X(KdModule_StartStreamCounter, (const PortAddress& p, std::uint32_t value), (p.chassis, p.slot, p.port, value))    \
  X(KdModule_StopStreamCounter, (const PortAddress& p), (p.chassis, p.slot, p.port))                                 \
  X(KdModule_ReadStreamCounter, (const PortAddress& p), (p.chassis, p.slot, p.port))                                 \
  X(KdModule_ClearAllStreamCounter, (const PortAddress& p), (p.chassis, p.slot, p.port))                             \
  X(KdModule_Ping, (const PortAddress& p, const KdModule_PING_T& record), (p.chassis, p.slot, p.port, record))        \
  X(KdModule_Pingv6, (const PortAddress& p, const KdModule_PINGV6_T& record), (p.chassis, p.slot, p.port, record))   \
  X(KdModule_StartAutoARPReply, (const PortAddress& p, const KdModule_AUTOARP_T& record),                            \
    (p.chassis, p.slot, p.port, record))                                                                             \
  X(Vz5S6G_GlobalCmd_StartTx, (std::uint16_t chassis, std::uint64_t mask), (chassis, mask))                          \
  X(Vz5S6GL_GlobalCmd_StartTx, (std::uint16_t chassis, std::uint64_t mask), (chassis, mask))                         \
  X(Vz5S73_GlobalCmd_StartTx, (std::uint16_t chassis, std::uint32_t mask), (chassis, mask))                          \
  X(Vz5S73L_GlobalCmd_StartTx, (std::uint16_t chassis, std::uint32_t mask), (chassis, mask))                         \
  X(Vz9S9GS_GlobalCmd_StartTx, (std::uint16_t chassis, std::uint32_t word1, std::uint32_t word2), (chassis, word1, word2))

// The engine's only view of the hardware. Port calls take a PortAddress, which the list's third
// column splits into chassis, slot and port, while the GlobalCmd calls take a chassis number and
// one or two mask words for many ports at once.
class IHardware {
 public:
  // Virtual, so that an implementation can be destroyed through a pointer to this interface.
  virtual ~IHardware() = default;
// The parameters come with their own parentheses, which keeps their commas from splitting the
// macro's arguments and lets them follow the name directly. The LinkStatus line becomes "virtual
// std::uint32_t KdModule_LinkStatus(const PortAddress& p) = 0;". The third column is not used
// here.
#define QO_DECLARE_HARDWARE_CALL(name, parameters, arguments) virtual std::uint32_t name parameters = 0;
  // Expanding the list makes each call pure virtual, so a class that leaves one out cannot be
  // instantiated. The helper macro is undefined straight afterwards, which lets the next class
  // define the same name with another body.
  QO_ENGINE_HARDWARE_CALLS(QO_DECLARE_HARDWARE_CALL)
#undef QO_DECLARE_HARDWARE_CALL
};

// Through libQoAPI.so: each call runs on the calling thread and waits there for its
// acknowledgement.
class QoApiHardware final : public IHardware {
 public:
// Only declares the methods, so a line added to the list also needs a definition of this class's
// method, or the program will not link. The override keyword makes the compiler reject a signature
// that differs from the interface.
#define QO_DECLARE_HARDWARE_CALL(name, parameters, arguments) std::uint32_t name parameters override;
  QO_ENGINE_HARDWARE_CALLS(QO_DECLARE_HARDWARE_CALL)
#undef QO_DECLARE_HARDWARE_CALL
};

// Demo mode: reaches no server; every call is taken as acknowledged.
class DemoHardware final : public IHardware {
 public:
// The arguments also bring their own parentheses, so "Ignore arguments" becomes a call such as
// Ignore(p.chassis, p.slot, p.port). That uses each parameter and so avoids warnings about unused
// ones. The result 1 is what the engine takes for an acknowledgement, so a demo run follows the
// same path as one whose calls succeed.
#define QO_DEMO_HARDWARE_CALL(name, parameters, arguments) \
  std::uint32_t name parameters override {                  \
    Ignore arguments;                                        \
    return 1;                                                \
  }
  // These bodies may use Ignore although it is declared further down, because member function
  // bodies are compiled as if the class were already complete.
  QO_ENGINE_HARDWARE_CALLS(QO_DEMO_HARDWARE_CALL)
#undef QO_DEMO_HARDWARE_CALL

 private:
  // Takes any number of arguments of any types, since the calls in the list differ in both. It
  // binds them by reference, so no record is copied.
  template <class... Values>
  static void Ignore(const Values&...) {}
};

}  // namespace qo::engine
