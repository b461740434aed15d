package corpus;

public class NestedClasses {
  private int value = 1;

  static class StaticNested {
    int x = 2;

    int get() {
      return x;
    }
  }

  class Inner {
    int twice() {
      return value * 2;
    }
  }

  interface Callback {
    void call(int v);
  }

  enum Mode { ON, OFF }

  record Pair(int a, int b) {
  }

  int local() {
    class Local {
      int v() {
        return 3;
      }
    }
    return new Local().v();
  }

  Runnable anon() {
    return new Runnable() {
      public void run() {
        value++;
      }
    };
  }
}
