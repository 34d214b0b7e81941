# The sync tests run a scripted HTTPS server in-process: cpp-httplib (split build: header plus
# libcpp-httplib.so, compiled with OpenSSL, zlib and brotli support) and OpenSSL for the certificate.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
target_link_libraries(unit_${area} PRIVATE PkgConfig::CPPHTTPLIB OpenSSL::SSL OpenSSL::Crypto)
