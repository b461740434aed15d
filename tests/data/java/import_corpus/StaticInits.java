package corpus;

public class StaticInits {
  static int a;
  static int b;
  int c;

  static {
    a = 1;
  }

  // The second one.
  static {
    b = a + 1;
  }

  {
    c = b * 2;
  }

  /* The third one. */
  static {
    a = a + b;
  }

  int sum() {
    return a + b + c;
  }
}
