// A small client of the query service for the tests: connects to a socket path with a topic,
// then reads a script from stdin, one transaction a line ("E text" executes, "R item" requests,
// "L n" requests an item of n letters), and prints a transcript line for each request:
// "item=answer", or "item!" when the service failed it.
#include <iostream>
#include <memory>
#include <string>

#include <wx/init.h>
#include <wx/sckipc.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: query_test_client socket topic < script\n";
    return 2;
  }
  wxInitializer init;
  if (!init.IsOk()) return 3;
  wxTCPClient client;
  std::unique_ptr<wxConnectionBase> connection(
      client.MakeConnection("", wxString::FromUTF8(argv[1]), wxString::FromUTF8(argv[2])));
  if (!connection) {
    std::cout << "no connection\n";
    return 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.size() < 2) continue;
    std::string text = line.substr(2);
    if (line[0] == 'L') text = std::string(std::stoul(text), 'x');
    if (line[0] == 'E') {
      connection->Execute(wxString::FromUTF8(text));
      continue;
    }
    size_t size = 0;
    const void* data = connection->Request(wxString::FromUTF8(text), &size);
    std::cout << (line[0] == 'L' ? "long" : text);
    if (!data) {
      std::cout << "!\n";
      continue;
    }
    const char* p = static_cast<const char*>(data);
    std::string answer(p, size);
    if (!answer.empty() && answer.back() == '\0') answer.pop_back();
    std::cout << "=" << answer << "\n";
  }
  std::cout.flush();
  connection->Disconnect();
  return 0;
}
