/* The whole program in the board's RAM at address 0, where the core looks for its vector
   table; no flash to copy from, since the emulator loads the image straight into RAM. */
MEMORY
{
  RAM (rwx) : ORIGIN = 0x00000000, LENGTH = 4M
}

ENTRY(_start)

SECTIONS
{
  .text :
  {
    KEEP(*(.vectors))
    *(.text .text.*)
    *(.rodata .rodata.*)
    KEEP(*(.init)) KEEP(*(.fini))
    . = ALIGN(4);
    __preinit_array_start = .; KEEP(*(.preinit_array)) __preinit_array_end = .;
    __init_array_start = .; KEEP(*(SORT(.init_array.*))) KEEP(*(.init_array)) __init_array_end = .;
    __fini_array_start = .; KEEP(*(SORT(.fini_array.*))) KEEP(*(.fini_array)) __fini_array_end = .;
  } > RAM

  .ARM.exidx : { *(.ARM.exidx* .gnu.linkonce.armexidx.*) } > RAM

  .data : { . = ALIGN(4); *(.data .data.*) } > RAM

  .bss (NOLOAD) :
  {
    . = ALIGN(4);
    __bss_start__ = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end__ = .;
  } > RAM

  /* The heap grows up from here; the stack grows down from the top of RAM. */
  . = ALIGN(8);
  end = .;
  __end__ = .;
  __stack = ORIGIN(RAM) + LENGTH(RAM);
  __stack_top = __stack;
}
