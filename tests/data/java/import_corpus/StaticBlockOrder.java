package corpus;

import java.util.HashMap;
import java.util.Map;

public class StaticBlockOrder {
  private static final Map<String, Integer> CODES;

  static {
    CODES = new HashMap<>();
    CODES.put("one", 1);
  }

  // Reads what the block above filled in.
  private static final int SIZE = CODES.size();
  private static final int TWICE;

  static {
    TWICE = SIZE * 2;
  }

  private final int self = TWICE;

  int value() {
    return self + SIZE;
  }
}
