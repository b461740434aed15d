package corpus;

import java.util.Collections;
import java.util.List;

public class GenericMethods {
  public <T extends Comparable<T>> T max(List<T> list) {
    return Collections.max(list);
  }

  static <A, B> java.util.Map<A, B> map() {
    return new java.util.HashMap<A, B>();
  }

  List<String> empty() {
    return Collections.<String>emptyList();
  }
}
