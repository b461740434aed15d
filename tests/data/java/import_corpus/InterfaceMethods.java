package corpus;

public interface InterfaceMethods {
  int CONSTANT = 3;

  int size();

  default boolean isEmpty() {
    return size() == 0;
  }

  static InterfaceMethods empty() {
    return () -> 0;
  }

  private int helper() {
    return CONSTANT;
  }

  default int twice() {
    return helper() * 2;
  }
}
