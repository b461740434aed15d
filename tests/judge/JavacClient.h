// The test's side of the warm Java compiler (tools/javacserver): started once by the test
// process; the scenario children it forks inherit its pipes and ask it in turn.
#pragma once

#include <string>
#include <vector>

class JavacClient {
public:
  // Starts `java -cp classDir JavacServer`; Ready() tells whether it answered.
  explicit JavacClient(const std::string& classDir);
  ~JavacClient();
  JavacClient(const JavacClient&) = delete;
  JavacClient& operator=(const JavacClient&) = delete;

  bool Ready() const { return ready_; }
  // Compiles the files together; false when the compiler did not answer within the limit (scaled
  // by the tests' time factor). errors gets one line per error.
  bool Compile(const std::vector<std::string>& files, std::vector<std::string>& errors, int limitSeconds = 120);

private:
  bool ReadLine(std::string& line, int limitSeconds);

  int pid_ = -1;
  int toServer_ = -1;
  int fromServer_ = -1;
  bool ready_ = false;
  std::string pending_;
  unsigned long next_ = 0;
};
