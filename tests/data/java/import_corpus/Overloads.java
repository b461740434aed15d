package corpus;

public class Overloads {
  int f() {
    return 0;
  }

  int f(int a) {
    return a;
  }

  int f(String s) {
    return s.length();
  }

  int f(int a, int b) {
    return a + b;
  }

  Overloads() {
  }

  Overloads(int a) {
    this();
  }
}
