// The two words a Cortex-M core reads at reset: where the stack starts, and where to begin.
// _start comes from the C library's start-up code, which prepares the C runtime (semihosting
// console included) and calls main.
extern "C" void _start();
extern "C" char __stack_top[];

__attribute__((section(".vectors"), used)) void* const vectorTable[2] = {
    __stack_top,
    reinterpret_cast<void*>(_start),
};
