package corpus;

public class FinalParams {
  int add(final int a, final int b) {
    return a + b;
  }

  void each(final java.util.List<? extends CharSequence> list) {
    for (final CharSequence c : list) {
      System.out.println(c);
    }
  }
}
