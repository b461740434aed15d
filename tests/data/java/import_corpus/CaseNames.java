package corpus;

public class CaseNames {
  static final int INDEX = 1;
  Object index = new Object();
  int Value;
  int value = 2;

  int size() {
    return 1;
  }

  int SIZE() {
    return 2;
  }

  int Size(int x) {
    return x;
  }
}
