package corpus;

public class NativeMethods {
  public native int compute(int x);

  private static native void init();

  protected synchronized native long time();

  int plain() {
    return 1;
  }
}
