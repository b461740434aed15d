package corpus;

import java.util.function.Function;
import java.util.function.Supplier;

public class LambdaInit {
  Function<Integer, Integer> twice = x -> x * 2;
  Supplier<String> block = () -> {
    String s = "a";
    return s + "b";
  };
  Runnable r = () -> { int i = 0; i++; };
  static final java.util.Comparator<String> BY_LENGTH = (a, b) -> {
    return a.length() - b.length();
  };

  int apply(int v) {
    return twice.apply(v);
  }
}
