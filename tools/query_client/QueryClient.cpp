// A small client of the query service, and an example of its wire format (see the README):
// connects to a socket path with a topic, then reads a script from stdin, one transaction a line,
// and prints a transcript line for each request and shown execute:
//   "R item"   requests the item: prints "item=answer", or "item!" when the service failed it
//   "X text"   executes: prints "text+" when the service carried it out, "text-" when not
//   "E text"   executes without printing anything
//   "L n"      requests an item of n letters (prints "long=..." or "long!")
// Plain POSIX: nothing but a socket is needed to talk to the service.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Writes one message: kind, payload length (4 bytes, little-endian), payload.
bool SendMessage(int fd, char kind, const std::string& payload) {
  std::string bytes(1, kind);
  const auto n = static_cast<std::uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  bytes += payload;
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t k = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (k <= 0) return false;
    done += static_cast<std::size_t>(k);
  }
  return true;
}

bool ReadExactly(int fd, char* out, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    ssize_t k = ::recv(fd, out + done, size - done, 0);
    if (k <= 0) return false;
    done += static_cast<std::size_t>(k);
  }
  return true;
}

// Reads one answer: its kind ('A', 'F' or 'T') and payload; 0 when the connection ended.
char ReadAnswer(int fd, std::string& payload) {
  char header[5];
  if (!ReadExactly(fd, header, sizeof header)) return 0;
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(header[1 + i]);
  if (n > (16u << 20)) return 0;  // no answer of ours is that long
  payload.assign(n, '\0');
  return ReadExactly(fd, payload.data(), n) ? header[0] : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: query_client socket topic < script\n";
    return 2;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(argv[1]) >= sizeof address.sun_path) return 2;
  std::strcpy(address.sun_path, argv[1]);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  std::string payload;
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      !SendMessage(fd, 'C', argv[2])) {
    std::cout << "no connection\n";
    return 1;
  }
  // A refused conversation fails every transaction; the script still runs.
  if (ReadAnswer(fd, payload) != 'A') std::cerr << "the service refused the conversation\n";
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.size() < 2) continue;
    std::string text = line.substr(2);
    if (line[0] == 'L') text = std::string(std::stoul(text), 'x');
    const bool execute = line[0] == 'E' || line[0] == 'X';
    if (!SendMessage(fd, execute ? 'E' : 'R', text)) break;
    const char answer = ReadAnswer(fd, payload);
    if (answer == 0) {
      std::cout << "connection lost\n";
      break;
    }
    if (line[0] == 'E') continue;
    std::cout << (line[0] == 'L' ? "long" : text);
    if (execute)
      std::cout << (answer == 'A' ? "+\n" : "-\n");
    else if (answer == 'T')
      std::cout << "=" << payload << "\n";
    else
      std::cout << "!\n";
  }
  std::cout.flush();
  ::close(fd);
  return 0;
}
