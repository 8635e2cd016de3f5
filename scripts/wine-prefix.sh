# Sourced by the scripts that run the unpacked Windows programs under Wine:
# makes the Wine prefix WINEPREFIX (a folder of the Windows build tree) when
# missing, with nothing of the build on the programs' path.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
fi
# The programs are for Windows 10, as Qt 6 is (and curl's Schannel offers
# HTTP/2 from Windows 8.1 on); Debian's Wine makes Windows 7 prefixes.
if ! grep -q '^"CurrentVersion"="10.0"' "$WINEPREFIX/system.reg"; then
  wine winecfg /v win10
  wineserver -w
fi
