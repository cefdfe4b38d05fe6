/*
 * Declares the library base and interface of fuelgauge.gadget, and the call that returns its class
 * for use with NewObjectA().
 */
#ifndef PROTO_FUELGAUGE_H
#define PROTO_FUELGAUGE_H
/* fuelgauge.gadget, opened as "gadgets/fuelgauge.gadget". */

#include <exec/libraries.h>
#include <exec/interfaces.h>
#include <intuition/classes.h>
#include <gadgets/fuelgauge.h>

extern struct Library *FuelGaugeBase;

struct FuelGaugeIFace {
    struct InterfaceData Data;
};
extern struct FuelGaugeIFace *IFuelGauge;

extern "C" {
Class *FUELGAUGE_GetClass(void);
}

#endif
