#ifndef PROTO_FUELGAUGE_H
#define PROTO_FUELGAUGE_H
/* fuelgauge: the calls are members of its interface IFuelGauge (struct FuelGaugeIFace); with __USE_INLINE__ the bare
 * names map onto them. */

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <intuition/classes.h>
#include <gadgets/fuelgauge.h>

extern struct Library *FuelGaugeBase;

/* The library's entry points, reached only through the interface below. */
namespace standin { namespace fuelgauge { extern "C" {
Class *FUELGAUGE_GetClass(void);
} } }

struct FuelGaugeIFace {
    struct InterfaceData Data;
    Class *FUELGAUGE_GetClass(void)
    {
        STANDIN_INTERFACE_CALL(FUELGAUGE_GetClass, "IFuelGauge");
        return standin::fuelgauge::FUELGAUGE_GetClass();
    }
};
extern struct FuelGaugeIFace *IFuelGauge;

#ifdef __USE_INLINE__
#define FUELGAUGE_GetClass(...) IFuelGauge->FUELGAUGE_GetClass(__VA_ARGS__)
#endif

#endif
