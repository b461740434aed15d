package corpus;

public class CommentBeforeExtends<T> // a list of one kind
    /* its base: */ extends java.util.LinkedList<T> // growing
    implements Runnable {
  public void run() {
    clear();
  }
}
