package corpus;

public sealed interface SealedIface permits SealedIface.A, SealedIface.B {
  int id();

  record A(int id) implements SealedIface {
  }

  final class B implements SealedIface {
    public int id() {
      return 2;
    }
  }
}
