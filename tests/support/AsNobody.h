#pragma once
// Where the tests run as root, whatever must not run as root (the archive server) or must meet
// the limits of an ordinary user (a port it may not open) runs as "nobody". That user keeps the
// right to look up and read files and folders (never to write them), so that a build folder below
// /root still lets it in; a test whose programs it cannot run even so skips and says why.
namespace qorw::test {

constexpr const char* kAsNobody =
    "/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=+dac_read_search "
    "--ambient-caps=+dac_read_search";

}  // namespace qorw::test
