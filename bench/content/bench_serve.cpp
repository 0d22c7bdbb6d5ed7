// Serves a folder over HTTP on the loopback address, as the content host of the window benchmarks' launches.
//   bench_serve FOLDER
// Prints the port it listens on, then serves until it is stopped.
#include <fmt/format.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "Usage: bench_serve FOLDER\n");
    return EXIT_FAILURE;
  }
  httplib::Server server;
  if (!server.set_mount_point("/", argv[1])) {
    fmt::print(stderr, "bench_serve: {} is not a folder\n", argv[1]);
    return EXIT_FAILURE;
  }
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port < 0) {
    fmt::print(stderr, "bench_serve: cannot listen on 127.0.0.1\n");
    return EXIT_FAILURE;
  }
  fmt::print("{}\n", port);
  std::fflush(stdout);
  return server.listen_after_bind() ? EXIT_SUCCESS : EXIT_FAILURE;
}
