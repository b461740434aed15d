package corpus;

public class SwitchPatterns {
  String describe(Object o) {
    if (o instanceof String s && !s.isEmpty()) {
      return "string " + s;
    }
    return "other";
  }

  int days(String month) {
    return switch (month) {
      case "feb" -> 28;
      case "apr", "jun" -> 30;
      default -> {
        int d = 31;
        yield d;
      }
    };
  }

  void vars() {
    var list = new java.util.ArrayList<String>();
    list.add("x");
    for (var s : list) {
      System.out.println(s);
    }
  }
}
