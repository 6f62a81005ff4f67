/* Help context numbers of the settings sheet's Help button: 0x20000 plus the dialog id of the
   page that is shown. The help project maps each to its topic page ([MAP] and [ALIAS]). */
#define IDH_OPTIONS_PAGE 0x2006B
#define IDH_WINDOW_CLASS_RULES_PAGE 0x20009
#define IDH_EXCLUDE_PROGRAMS_PAGE 0x20083
