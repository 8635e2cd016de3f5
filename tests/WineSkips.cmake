# Tests the Windows build leaves out when its test programs run under Wine, each
# with the reason. Everything else of every layer below the window runs there.
set(TAVRIN_WINE_SKIPS
  # Its TLS server is Debian's nghttpd with an openssl-made certificate, Linux
  # programs a Windows program cannot start; the Windows curl speaks HTTP/1.1.
  HttpClientPool.SpeaksHttp2OverOneConnectionWhereATlsServerOffersIt
)
