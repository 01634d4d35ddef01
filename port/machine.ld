/* Machine memory: every global a reset restores is gathered here, each
   region page-aligned and bounded by linker-defined symbols. Inserted into
   the linker's default script (bfd's and lld's alike); placed before
   .data/.bss so that these input sections are matched here first.
   Zero-filled regions are NOBITS and take no room in the file (NOLOAD: also
   when a region is empty, which would otherwise make lld write the regions
   before it into the file). */
SECTIONS
{
  machdata : ALIGN(CONSTANT(MAXPAGESIZE))
  {
    __qz_machdata_start = .;
    KEEP(*(qzmachdata qzmachdata.*))
    . = ALIGN(CONSTANT(MAXPAGESIZE));
    __qz_machdata_end = .;
  }
  ovldata : ALIGN(CONSTANT(MAXPAGESIZE))
  {
    __qz_ovldata_start = .;
    KEEP(*(SORT_BY_NAME(qzovldata.*)))
    . = ALIGN(CONSTANT(MAXPAGESIZE));
    __qz_ovldata_end = .;
  }
}
INSERT BEFORE .data;

SECTIONS
{
  machbss (NOLOAD) : ALIGN(CONSTANT(MAXPAGESIZE))
  {
    __qz_machbss_start = .;
    *(.bss.qzmachbss .bss.qzmachbss.*)
    . = ALIGN(CONSTANT(MAXPAGESIZE));
    __qz_machbss_end = .;
  }
  ovlbss (NOLOAD) : ALIGN(CONSTANT(MAXPAGESIZE))
  {
    __qz_ovlbss_start = .;
    *(SORT_BY_NAME(.bss.qzovlbss.*))
    . = ALIGN(CONSTANT(MAXPAGESIZE));
    __qz_ovlbss_end = .;
  }
}
INSERT BEFORE .bss;

/* Read-only data that the ROM fill writes once (its pages are made writable
   only for the fill), and the reserved ROM-fill table itself. */
SECTIONS
{
  qzrofill : ALIGN(CONSTANT(MAXPAGESIZE))
  {
    __qz_rofill_start = .;
    KEEP(*(qzrofill qzrofill.*))
    . = ALIGN(CONSTANT(MAXPAGESIZE));
    __qz_rofill_end = .;
  }
  qzfl : ALIGN(CONSTANT(MAXPAGESIZE))
  {
    __qz_qzfl_start = .;
    KEEP(*(qzfl))
    __qz_qzfl_end = .;
  }
}
INSERT AFTER .rodata;
