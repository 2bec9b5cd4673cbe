#include "real/fpstop_windows.hpp"

#include <windows.h>

#include "real/fpheld_x86.hpp"

namespace {

// C's signal() hands SIGFPE over without its kind; the exception itself
// has it.
LONG WINAPI on_exception(EXCEPTION_POINTERS* e)
{
    FpFault fault;
    if (!fp_trap_fault(e->ExceptionRecord->ExceptionCode, e->ContextRecord->MxCsr, fault))
        return EXCEPTION_CONTINUE_SEARCH;
    fp_stop(fault);
}

// The first of the flags raised, in the order the x87 reports them.
FpFault sse_fault(std::uint32_t mxcsr)
{
    if (mxcsr & fp_invalid_bit)
        return FpFault::domain;
    if (mxcsr & fp_divide_bit)
        return FpFault::divide_by_zero;
    if (mxcsr & fp_overflow_bit)
        return FpFault::overflow;
    return FpFault::domain;
}

} // namespace

bool fp_trap_fault(std::uint32_t code, std::uint32_t mxcsr, FpFault& fault)
{
    switch (code) {
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_STACK_CHECK:
        fault = FpFault::domain;
        return true;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        fault = FpFault::divide_by_zero;
        return true;
    case EXCEPTION_FLT_OVERFLOW:
        fault = FpFault::overflow;
        return true;
    case STATUS_FLOAT_MULTIPLE_TRAPS:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
        fault = sse_fault(mxcsr);
        return true;
    default:
        return false;
    }
}

void fp_stop_on_traps()
{
    AddVectoredExceptionHandler(1, on_exception);
}
