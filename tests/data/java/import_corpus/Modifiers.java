package corpus;

public final class Modifiers {
  private static volatile int counter;
  transient int skipped;
  protected static final String NAME = "m";
  public strictfp double exact(double x) {
    return x / 3;
  }

  synchronized void locked() {
    counter++;
  }

  static synchronized void both() {
    counter--;
  }

  private final int fixed = 3;
}
